#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/dds.h"

// Internal: how each DDS layout stores its pixels.
enum class DdsEncoding {
    Blocks,   // 4x4 blocks, 8 bytes each for DXT1 and 16 for the others
    Masked,   // one little-endian word a pixel, channels picked out by masks
    Unorm16,  // 16-bit channels in memory order red, green, blue, alpha
    Half,     // 16-bit floats, the same order
    Float32,  // 32-bit floats, the same order
};

// The pixel-format flags that say what a masked layout's channels are.
inline constexpr std::uint32_t ddsAlphaPixels = 0x1;
inline constexpr std::uint32_t ddsAlphaOnly = 0x2;
inline constexpr std::uint32_t ddsRgb = 0x40;
inline constexpr std::uint32_t ddsLuminance = 0x20000;

struct DdsLayout {
    DdsFormat format;
    const char* name;
    DdsEncoding encoding;
    int bitsPerPixel;
    DdsTexels texels;
    std::uint32_t kind = 0;                 // Masked: ddsRgb, ddsLuminance or ddsAlphaOnly
    std::uint32_t masks[4] = {0, 0, 0, 0};  // Masked: red (or luminance), green, blue, alpha
    int channels = 0;                       // the other encodings: 1, 2 or 4
};

std::span<const DdsLayout> ddsLayouts();
const DdsLayout& ddsLayout(DdsFormat format);
// The bytes one level of that size takes; a level under a block still takes a whole block.
std::size_t ddsLevelBytes(DdsFormat format, int width, int height);
// Decodes whole blocks into top-down RGBA 8.
void decodeDdsBlocks(DdsFormat format, const DdsLevel& level, std::uint8_t* rgba);
