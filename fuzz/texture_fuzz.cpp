#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "offscreen_device.h"

namespace {

struct Vertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};

}  // namespace

// Each input is a texture file of any kind, decoded and uploaded to a device
// texture, then drawn once across the back buffer, in a frame presented as
// the game presents its frames.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Device& device = offscreenDevice();
    std::unique_ptr<Texture> texture;
    if (createTextureFromFileInMemory(device, "fuzz", std::span(data, size), texture) != deviceOk) {
        return 0;
    }
    static VertexBuffer* quad = [&device] {
        const Vertex corners[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                   {64, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                   {0, 64, 0, 1, 0xFFFFFFFF, 0, 1},
                                   {64, 64, 0, 1, 0xFFFFFFFF, 1, 1}};
        std::unique_ptr<VertexBuffer> buffer;
        void* bytes = nullptr;
        if (device.createVertexBuffer(sizeof corners, usageWriteOnly, 0, Pool::Managed, buffer) !=
                deviceOk ||
            buffer->lock(0, 0, &bytes) != deviceOk) {
            __builtin_trap();
        }
        std::memcpy(bytes, corners, sizeof corners);
        buffer->unlock();
        return buffer.release();
    }();
    device.beginScene();
    device.setTexture(0, texture.get());
    device.setFVF(fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1);
    device.setStreamSource(0, quad, 0, sizeof(Vertex));
    device.drawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    device.setTexture(0, nullptr);
    device.endScene();
    device.present();
    return 0;
}
