#include "ui/screen_quad.h"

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
