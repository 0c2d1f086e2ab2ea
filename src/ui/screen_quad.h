#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/screen_vertex.h"

class Device;
class Texture;
class VertexBuffer;
struct ScissorRect;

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

// The pixels of the quad that can show its texture's drawn area, sampled
// nearest, with a pixel more on every side for the rasteriser's rounding;
// around them a blended or alpha-tested draw leaves the screen as it was. The
// whole quad without a texture; nothing for a texture that draws nothing.
ScissorRect shownArea(const ScreenQuad& quad, const Texture* texture);
// Draws the quad only within the area, none of it when the area is empty, so
// that no pixel outside is shaded.
void drawScreenQuad(Device& device, int quadIndex, const ScissorRect& area);
// Draws the quad where it can show the texture bound to stage 0; for draws
// that blend by the texture's alpha or test it against 1 or more.
void drawShownQuad(Device& device, int quadIndex, const ScreenQuad& quad);
// Clears the stencil to 0 only within the area.
void clearStencilWithin(Device& device, const ScissorRect& area);
