#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/screen_vertex.h"

class Device;
class VertexBuffer;

struct ScreenRect {
    float left;
    float top;
    float right;
    float bottom;
};

// A quad of a screen overlay. A mirrored quad shows its picture flipped left
// to right (u runs 1 to 0).
struct ScreenQuad {
    ScreenRect rect;
    std::uint32_t diffuse;
    bool mirrored = false;
};

// The rectangle reflected across a screen of this width, x becoming width - x.
ScreenRect mirroredAcross(const ScreenRect& rect, float screenWidth);

// Four vertices in strip order: top-left, top-right, bottom-left, bottom-right.
void writeScreenQuad(ScreenVertex* first, const ScreenQuad& quad);

// One write-only buffer holding the quads in order; null if the device refuses.
std::unique_ptr<VertexBuffer> createQuadBuffer(Device& device, std::span<const ScreenQuad> quads);

// Vertex format and stream 0 for drawing quads out of the buffer.
void bindQuadBuffer(Device& device, VertexBuffer* buffer);
void drawScreenQuad(Device& device, int quadIndex);
