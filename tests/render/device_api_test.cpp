#include <gtest/gtest.h>

#include <cstring>

#include "device_fixture.h"

namespace {

constexpr std::uint32_t screenFormat = fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1;
constexpr std::uint32_t screenStride = 28;

class DeviceApi : public DeviceTest {};

TEST_F(DeviceApi, LocksStayInsideTheBufferAndDoNotNest) {
    std::unique_ptr<VertexBuffer> buffer;
    ASSERT_EQ(device_->createVertexBuffer(100, usageWriteOnly, screenFormat, Pool::Managed, buffer),
              deviceOk);
    struct Case {
        std::uint32_t offset;
        std::uint32_t size;
        DeviceResult expected;
    };
    const Case cases[] = {
        {0, 0, deviceOk},
        {0, 100, deviceOk},
        {40, 60, deviceOk},
        {40, 0, deviceOk},
        {40, 61, deviceInvalidCall},
        {101, 0, deviceInvalidCall},
        {0xFFFFFFF0u, 0x20, deviceInvalidCall},
    };
    for (const Case& c : cases) {
        void* data = nullptr;
        EXPECT_EQ(buffer->lock(c.offset, c.size, &data), c.expected) << c.offset << "+" << c.size;
        if (c.expected == deviceOk) {
            EXPECT_NE(data, nullptr);
            EXPECT_EQ(buffer->unlock(), deviceOk);
        }
    }
    void* data = nullptr;
    ASSERT_EQ(buffer->lock(0, 0, &data), deviceOk);
    EXPECT_EQ(buffer->lock(0, 0, &data), deviceInvalidCall);
    EXPECT_EQ(buffer->unlock(), deviceOk);
    EXPECT_EQ(buffer->unlock(), deviceInvalidCall);
    EXPECT_EQ(buffer->lock(0, 0, nullptr), deviceInvalidCall);

    std::unique_ptr<VertexBuffer> empty;
    EXPECT_EQ(device_->createVertexBuffer(0, 0, screenFormat, Pool::Managed, empty),
              deviceInvalidCall);
    EXPECT_EQ(device_->createVertexBuffer(0xFFFFFFFFu, 0, screenFormat, Pool::Managed, empty),
              deviceOutOfMemory);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(DeviceApi, RefusesVertexFormatsWithoutExactlyOnePosition) {
    EXPECT_EQ(device_->setFVF(screenFormat), deviceOk);
    EXPECT_EQ(device_->setFVF(fvf::XYZ | fvf::NORMAL | fvf::TEX1), deviceOk);
    EXPECT_EQ(device_->setFVF(0), deviceInvalidCall);
    EXPECT_EQ(device_->setFVF(fvf::DIFFUSE), deviceInvalidCall);
    EXPECT_EQ(device_->setFVF(fvf::XYZ | fvf::XYZRHW), deviceInvalidCall);
    EXPECT_EQ(device_->setFVF(fvf::XYZ | 0x1000), deviceInvalidCall);
}

TEST_F(DeviceApi, DrawsThatWouldReadPastTheirBuffersAreRefused) {
    std::unique_ptr<VertexBuffer> vertices;
    ASSERT_EQ(device_->createVertexBuffer(4 * screenStride, usageWriteOnly, screenFormat,
                                          Pool::Managed, vertices),
              deviceOk);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall)
        << "no stream yet";
    device_->setFVF(screenFormat);
    device_->setStreamSource(0, vertices.get(), 0, screenStride);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 3), deviceInvalidCall);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 1, 2), deviceInvalidCall);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0xFFFFFFF0u, 1),
              deviceInvalidCall);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 0), deviceInvalidCall);
    EXPECT_EQ(device_->drawPrimitive(static_cast<PrimitiveType>(9), 0, 1), deviceInvalidCall);
    device_->setStreamSource(0, vertices.get(), 4, screenStride);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall)
        << "the offset moves the last vertex past the end";
    device_->setStreamSource(0, vertices.get(), 0, screenStride - 4);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 1), deviceInvalidCall)
        << "a stride shorter than the vertex";

    std::unique_ptr<IndexBuffer> indices;
    ASSERT_EQ(device_->createIndexBuffer(6 * 2, usageWriteOnly, IndexFormat::Index16, Pool::Managed,
                                         indices),
              deviceOk);
    const std::uint16_t values[6] = {0, 1, 2, 2, 1, 4};  // 4 is past the four vertices
    void* data = nullptr;
    ASSERT_EQ(indices->lock(0, 0, &data), deviceOk);
    std::memcpy(data, values, sizeof values);
    indices->unlock();
    device_->setStreamSource(0, vertices.get(), 0, screenStride);
    device_->setIndices(indices.get());
    EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 1), deviceOk);
    EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 4, 0, 1), deviceOk);
    EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 4, 0, 1),
              deviceInvalidCall)
        << "the base vertex moves index 2 past the stream";
    EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2),
              deviceInvalidCall);
    EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 4, 1),
              deviceInvalidCall)
        << "runs past the index buffer";
}

// Indices are scanned when they are unlocked, in blocks; a draw checks only
// the indices of its own range, whichever blocks they fall in.
TEST_F(DeviceApi, EachUnlockDecidesWhichRangesStayInsideTheStream) {
    std::unique_ptr<VertexBuffer> vertices;
    ASSERT_EQ(device_->createVertexBuffer(4 * screenStride, usageWriteOnly, screenFormat,
                                          Pool::Managed, vertices),
              deviceOk);
    constexpr std::uint32_t count = 300;  // several blocks and a partial one
    std::unique_ptr<IndexBuffer> indices;
    ASSERT_EQ(device_->createIndexBuffer(count * 4, usageWriteOnly, IndexFormat::Index32,
                                         Pool::Managed, indices),
              deviceOk);
    auto write = [&](std::uint32_t first, std::uint32_t value) {
        void* data = nullptr;
        ASSERT_EQ(indices->lock(first * 4, 4, &data), deviceOk);
        std::memcpy(data, &value, 4);
        ASSERT_EQ(indices->unlock(), deviceOk);
    };
    device_->setFVF(screenFormat);
    device_->setStreamSource(0, vertices.get(), 0, screenStride);
    device_->setIndices(indices.get());
    auto draws = [&](std::uint32_t startIndex, std::uint32_t triangles) {
        return device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, startIndex,
                                             triangles) == deviceOk;
    };
    EXPECT_TRUE(draws(0, count / 3)) << "all indices 0";
    write(130, 4);  // past the four vertices, inside the third block
    struct Range {
        std::uint32_t start;
        std::uint32_t triangles;
        bool drawn;
    };
    const Range ranges[] = {
        {0, 100, false},  // every block
        {0, 43, true},    // ends just before it
        {129, 1, false},  // its triangle alone
        {132, 50, true},  // starts just after it
        {120, 3, true},   // into its block, stopping short of it
        {120, 6, false},  // into its block, reaching it
        {64, 64, false},  // its whole block inside the range
    };
    for (const Range& range : ranges) {
        EXPECT_EQ(draws(range.start, range.triangles), range.drawn)
            << "from index " << range.start << ", " << range.triangles << " triangles";
    }
    write(130, 3);
    EXPECT_TRUE(draws(0, count / 3)) << "the rewritten index is back in the stream";
}

TEST_F(DeviceApi, ScenesOpenAndCloseInPairsAnyNumberOfTimes) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(device_->beginScene(), deviceOk);
        EXPECT_EQ(device_->beginScene(), deviceInvalidCall);
        EXPECT_EQ(device_->endScene(), deviceOk);
    }
    EXPECT_EQ(device_->endScene(), deviceInvalidCall);
}

TEST_F(DeviceApi, FreedResourcesAreUnboundAndOnlyStageZeroExists) {
    std::vector<std::uint8_t> rgba(16, 255);
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device_->createTextureRgba(2, 2, rgba.data(), texture), deviceOk);
    EXPECT_EQ(device_->setTexture(1, texture.get()), deviceInvalidCall);
    ASSERT_EQ(device_->setTexture(0, texture.get()), deviceOk);
    EXPECT_EQ(device_->texture(0), texture.get());
    texture.reset();
    EXPECT_EQ(device_->texture(0), nullptr);

    std::unique_ptr<VertexBuffer> vertices;
    device_->createVertexBuffer(4 * screenStride, 0, screenFormat, Pool::Managed, vertices);
    device_->setFVF(screenFormat);
    device_->setStreamSource(0, vertices.get(), 0, screenStride);
    vertices.reset();
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall);

    EXPECT_EQ(device_->setLight(8, Light()), deviceInvalidCall);
    EXPECT_EQ(device_->lightEnable(8, true), deviceInvalidCall);
}

TEST_F(DeviceApi, AReleasedContextLeavesAnInertDevice) {
    std::unique_ptr<Texture> texture;
    std::vector<std::uint8_t> rgba(16, 255);
    ASSERT_EQ(device_->createTextureRgba(2, 2, rgba.data(), texture), deviceOk);
    device_->releaseContext();
    EXPECT_FALSE(device_->isLive());
    EXPECT_EQ(device_->clear(clearTarget, 0, 1.0f, 0), deviceNotAvailable);
    EXPECT_EQ(device_->present(), deviceNotAvailable);
    std::unique_ptr<VertexBuffer> vertices;
    EXPECT_EQ(device_->createVertexBuffer(64, 0, screenFormat, Pool::Managed, vertices),
              deviceNotAvailable);
    std::unique_ptr<Texture> late;
    EXPECT_EQ(device_->createTextureRgba(2, 2, rgba.data(), late), deviceNotAvailable);
    // Settings are still kept, so a caller reading them back sees what it set.
    EXPECT_EQ(device_->setRenderState(RenderState::CullMode, cull::None), deviceOk);
    EXPECT_EQ(device_->renderState(RenderState::CullMode), cull::None);
    texture.reset();
}

TEST_F(DeviceApi, DefaultStatesAreTheFixedPipelinesDefaults) {
    const std::pair<RenderState, std::uint32_t> defaults[] = {
        {RenderState::ZEnable, 1},  // a depth buffer was asked for
        {RenderState::ZFunc, compare::LessEqual},
        {RenderState::CullMode, cull::CounterClockwise},
        {RenderState::FillMode, fill::Solid},
        {RenderState::Lighting, 1},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::SrcBlend, blend::One},
        {RenderState::DestBlend, blend::Zero},
        {RenderState::StencilFunc, compare::Always},
        {RenderState::StencilWriteMask, 0xFFFFFFFF},
        {RenderState::ColorWriteEnable, 0xF},
    };
    for (const auto& [state, value] : defaults) {
        EXPECT_EQ(device_->renderState(state), value) << int(state);
    }
    float world[16];
    device_->getTransform(TransformState::World, world);
    EXPECT_EQ(world[0], 1.0f);
    EXPECT_EQ(world[12], 0.0f);
    EXPECT_EQ(world[15], 1.0f);
}

TEST_F(DeviceApi, TheBackBufferContextPaintsAnImageUprightIntoItsRectangle) {
    device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
    Surface* backBuffer = nullptr;
    Surface* depth = nullptr;
    ASSERT_EQ(device_->getRenderTarget(0, &backBuffer), deviceOk);
    ASSERT_EQ(device_->getDepthStencilSurface(&depth), deviceOk);
    EXPECT_EQ(backBuffer->width(), width);
    DeviceContext* context = nullptr;
    EXPECT_EQ(depth->getDC(&context), deviceInvalidCall);
    ASSERT_EQ(backBuffer->getDC(&context), deviceOk);
    DeviceContext* second = nullptr;
    EXPECT_EQ(backBuffer->getDC(&second), deviceInvalidCall);

    // Two rows: red above blue.
    const std::uint8_t image[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    context->drawImage(image, 2, 2, 16, 8, 48, 40);
    EXPECT_EQ(backBuffer->releaseDC(context), deviceOk);
    EXPECT_EQ(pixel(32, 10), Pixel({255, 0, 0, 255}));
    EXPECT_EQ(pixel(32, 37), Pixel({0, 0, 255, 255}));
    EXPECT_EQ(pixel(8, 24), Pixel({0, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 24), Pixel({0, 0, 0, 255}));
}

TEST(DeviceCreation, RefusesBackBuffersItCannotMake) {
    PresentParameters parameters;
    parameters.backBufferWidth = 0;
    parameters.backBufferHeight = 10;
    std::unique_ptr<Device> device;
    EXPECT_EQ(createDevice(nullptr, parameters, device), deviceInvalidCall);
    parameters.backBufferWidth = 10;
    parameters.backBufferFormat = Format::D16;
    EXPECT_EQ(createDevice(nullptr, parameters, device), deviceInvalidCall);
    parameters.backBufferFormat = Format::A8R8G8B8;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = Format::R5G6B5;
    EXPECT_EQ(createDevice(nullptr, parameters, device), deviceInvalidCall);
    parameters.autoDepthStencilFormat = Format::D24S8;
    EXPECT_EQ(createDevice(nullptr, parameters, device), deviceNotAvailable) << "no window";
    EXPECT_EQ(device, nullptr);
}

}  // namespace
