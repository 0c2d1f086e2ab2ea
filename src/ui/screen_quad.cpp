#include "ui/screen_quad.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/d3d9/device.h"

ScreenRect mirroredAcross(const ScreenRect& rect, float screenWidth) {
    return {screenWidth - rect.right, rect.top, screenWidth - rect.left, rect.bottom};
}

void writeScreenQuad(ScreenVertex* first, const ScreenQuad& quad) {
    const ScreenRect& r = quad.rect;
    const float leftU = quad.mirrored ? 1.0f : 0.0f;
    const float rightU = 1.0f - leftU;
    first[0] = {r.left, r.top, 0.0f, 1.0f, quad.diffuse, leftU, 0.0f};
    first[1] = {r.right, r.top, 0.0f, 1.0f, quad.diffuse, rightU, 0.0f};
    first[2] = {r.left, r.bottom, 0.0f, 1.0f, quad.diffuse, leftU, 1.0f};
    first[3] = {r.right, r.bottom, 0.0f, 1.0f, quad.diffuse, rightU, 1.0f};
}

std::unique_ptr<VertexBuffer> createQuadBuffer(Device& device, std::span<const ScreenQuad> quads) {
    const auto bytes = static_cast<std::uint32_t>(quads.size() * 4 * sizeof(ScreenVertex));
    std::unique_ptr<VertexBuffer> buffer;
    if (device.createVertexBuffer(bytes, usageWriteOnly, ScreenVertexFormat, Pool::Managed,
                                  buffer) != deviceOk) {
        return nullptr;
    }
    void* data = nullptr;
    if (buffer->lock(0, 0, &data) == deviceOk) {
        auto* vertices = static_cast<ScreenVertex*>(data);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            writeScreenQuad(vertices + 4 * i, quads[i]);
        }
        buffer->unlock();
    }
    return buffer;
}

void bindQuadBuffer(Device& device, VertexBuffer* buffer) {
    device.setFVF(ScreenVertexFormat);
    device.setStreamSource(0, buffer, 0, ScreenVertexStride);
}

void drawScreenQuad(Device& device, int quadIndex) {
    device.drawPrimitive(PrimitiveType::TriangleStrip, static_cast<std::uint32_t>(quadIndex) * 4,
                         2);
}

namespace {

// Pixel i of a span from low to high samples texel floor((i - low) / (high -
// low) * texels), counted from the high end when reversed: the pixels that
// can sample texels first to end.
std::pair<int, int> pixelsOfTexels(float low, float high, int texels, int first, int end,
                                   bool reversed) {
    const float perTexel = (high - low) / float(texels);
    const float from = reversed ? high - float(end) * perTexel : low + float(first) * perTexel;
    const float to = reversed ? high - float(first) * perTexel : low + float(end) * perTexel;
    return {std::max(0, int(std::floor(from)) - 1), int(std::floor(to)) + 2};
}

}  // namespace

ScissorRect shownArea(const ScreenQuad& quad, const Texture* texture) {
    const ScreenRect& r = quad.rect;
    TexelRect texels{0, 0, 1, 1};
    int width = 1;
    int height = 1;
    if (texture != nullptr) {
        texels = texture->drawnArea();
        width = texture->width();
        height = texture->height();
    }
    if (texels.empty() || width <= 0 || height <= 0) {
        return {};
    }
    const auto [left, right] =
        pixelsOfTexels(r.left, r.right, width, texels.left, texels.right, quad.mirrored);
    const auto [top, bottom] =
        pixelsOfTexels(r.top, r.bottom, height, texels.top, texels.bottom, false);
    return {left, top, right, bottom};
}

void drawScreenQuad(Device& device, int quadIndex, const ScissorRect& area) {
    if (area.left >= area.right || area.top >= area.bottom) {
        return;
    }
    device.setScissorRect(area);
    device.setRenderState(RenderState::ScissorTestEnable, 1);
    drawScreenQuad(device, quadIndex);
    device.setRenderState(RenderState::ScissorTestEnable, 0);
}

void drawShownQuad(Device& device, int quadIndex, const ScreenQuad& quad) {
    drawScreenQuad(device, quadIndex, shownArea(quad, device.texture(0)));
}

void clearStencilWithin(Device& device, const ScissorRect& area) {
    if (area.left >= area.right || area.top >= area.bottom) {
        return;
    }
    device.setScissorRect(area);
    device.setRenderState(RenderState::ScissorTestEnable, 1);
    device.clear(clearStencil, 0, 1.0f, 0);
    device.setRenderState(RenderState::ScissorTestEnable, 0);
}
