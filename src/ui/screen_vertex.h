#pragma once

#include <cstdint>

// A pre-transformed, textured screen vertex: pixels with y down, as the menu,
// the heads-up display and the console draw their quads.
struct ScreenVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t diffuse;  // ARGB, alpha in the top byte
    float u;
    float v;
};

static_assert(sizeof(ScreenVertex) == 28);

inline constexpr std::uint32_t ScreenVertexFormat = 0x144;  // XYZRHW | DIFFUSE | TEX1
inline constexpr std::uint32_t ScreenVertexStride = sizeof(ScreenVertex);
