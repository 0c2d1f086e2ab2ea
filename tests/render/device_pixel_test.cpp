#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstring>

#include "device_fixture.h"

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t screenFormat = fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1;

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr std::uint32_t meshFormat = fvf::XYZ | fvf::NORMAL | fvf::TEX1;

const Pixel black = {0, 0, 0, 255};
const Pixel red = {255, 0, 0, 255};
const Pixel blue = {0, 0, 255, 255};

class DevicePixels : public DeviceTest {
  protected:
    explicit DevicePixels(int windowWidth = 0, int windowHeight = 0)
        : DeviceTest(64, 48, windowWidth, windowHeight) {}

    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(device_->createVertexBuffer(64 * sizeof(MeshVertex), usageWriteOnly, 0,
                                              Pool::Managed, buffer_),
                  deviceOk);
        device_->clear(clearTarget | clearZBuffer | clearStencil, 0xFF000000, 1.0f, 0);
        device_->setRenderState(RenderState::Lighting, 0);
    }

    void TearDown() override {
        buffer_.reset();
        DeviceTest::TearDown();
    }

    // A quad as a two-triangle strip, corners in pixels.
    void drawQuad(float left, float top, float right, float bottom, std::uint32_t argb,
                  float z = 0.5f) {
        const ScreenVertex quad[4] = {{left, top, z, 1, argb, 0, 0},
                                      {right, top, z, 1, argb, 1, 0},
                                      {left, bottom, z, 1, argb, 0, 1},
                                      {right, bottom, z, 1, argb, 1, 1}};
        drawScreen(quad, 4, PrimitiveType::TriangleStrip, 2);
    }

    void drawScreen(const ScreenVertex* vertices, int count, PrimitiveType type, int primitives) {
        fill(vertices, count * sizeof(ScreenVertex));
        device_->setFVF(screenFormat);
        device_->setStreamSource(0, buffer_.get(), 0, sizeof(ScreenVertex));
        ASSERT_EQ(device_->drawPrimitive(type, 0, primitives), deviceOk);
        redraw();
    }

    void fill(const void* data, std::size_t bytes) {
        void* target = nullptr;
        ASSERT_EQ(buffer_->lock(0, std::uint32_t(bytes), &target), deviceOk);
        std::memcpy(target, data, bytes);
        ASSERT_EQ(buffer_->unlock(), deviceOk);
    }

    std::unique_ptr<Texture> solidTexture(std::array<std::uint8_t, 4> rgba) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 16; ++i) {
            pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        }
        std::unique_ptr<Texture> texture;
        EXPECT_EQ(device_->createTextureRgba(4, 4, pixels.data(), texture), deviceOk);
        return texture;
    }

    std::unique_ptr<VertexBuffer> buffer_;
};

TEST_F(DevicePixels, PretransformedQuadCoversExactlyThePixelsItNames) {
    drawQuad(10, 20, 50, 40, 0xFFFF0000);
    EXPECT_EQ(pixel(10, 20), red);
    EXPECT_EQ(pixel(49, 39), red);
    EXPECT_EQ(pixel(30, 30), red);
    EXPECT_EQ(pixel(9, 20), black);
    EXPECT_EQ(pixel(50, 20), black);
    EXPECT_EQ(pixel(10, 19), black);
    EXPECT_EQ(pixel(10, 40), black);
}

TEST_F(DevicePixels, DiffuseAlphaZeroHidesOnlyUntexturedQuadsUnderAlphaBlending) {
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    const std::unique_ptr<Texture> green = solidTexture({0, 255, 0, 255});
    // White with alpha 0: the texture gives colour and alpha, the diffuse only tints.
    device_->setTexture(0, green.get());
    drawQuad(0, 0, 32, 48, 0x00FFFFFF);
    device_->setTexture(0, nullptr);
    drawQuad(32, 0, 64, 48, 0x00FFFFFF);
    EXPECT_THAT(pixel(16, 24), NearColour(Pixel{0, 255, 0, 255}, 2));
    EXPECT_THAT(pixel(48, 24), NearColour(black, 2));
}

TEST_F(DevicePixels, HalfTransparentDiffuseBlendsOverTheBackground) {
    device_->clear(clearTarget, 0xFF0000FF, 1.0f, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    drawQuad(0, 0, 64, 48, 0x80FF0000);
    EXPECT_THAT(pixel(5, 5), NearColour(Pixel{128, 0, 127, 255}, 3));
}

TEST_F(DevicePixels, AlphaTestedMaskCutsTheFillToItsShape) {
    // Opaque mask on the left half, transparent on the right.
    std::vector<std::uint8_t> mask;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            mask.insert(mask.end(), {255, 255, 255, std::uint8_t(x < 2 ? 255 : 0)});
        }
    }
    std::unique_ptr<Texture> maskTexture;
    ASSERT_EQ(device_->createTextureRgba(4, 4, mask.data(), maskTexture), deviceOk);

    const std::pair<RenderState, std::uint32_t> writeMask[] = {
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::AlphaRef, 1},
        {RenderState::AlphaFunc, compare::GreaterEqual},
        {RenderState::StencilEnable, 1},
        {RenderState::StencilRef, 1},
        {RenderState::StencilMask, 0xFFFFFFFF},
        {RenderState::StencilWriteMask, 0xFFFFFFFF},
        {RenderState::StencilZFail, stencilOp::Keep},
        {RenderState::StencilFail, stencilOp::Keep},
        {RenderState::ColorWriteEnable, 0},
        {RenderState::AlphaTestEnable, 1},
        {RenderState::StencilFunc, compare::Always},
        {RenderState::StencilPass, stencilOp::Replace},
    };
    for (const auto& [state, value] : writeMask) {
        device_->setRenderState(state, value);
    }
    device_->setTexture(0, maskTexture.get());
    drawQuad(0, 0, 64, 48, 0xFFFFFFFF);
    EXPECT_EQ(pixel(8, 24), black) << "the mask writes no colour";

    device_->setRenderState(RenderState::ColorWriteEnable, 0xF);
    device_->setRenderState(RenderState::AlphaTestEnable, 0);
    device_->setRenderState(RenderState::StencilFunc, compare::Equal);
    device_->setRenderState(RenderState::StencilPass, stencilOp::Keep);
    device_->setTexture(0, nullptr);
    drawQuad(0, 0, 64, 48, 0xFFFF0000);
    EXPECT_EQ(pixel(8, 24), red);
    EXPECT_EQ(pixel(28, 24), red);
    EXPECT_EQ(pixel(36, 24), black);
    EXPECT_EQ(pixel(60, 24), black);

    // Clearing the stencil alone lets the next fill through everywhere, colour intact.
    device_->clear(clearStencil, 0, 1.0f, 0);
    device_->setRenderState(RenderState::StencilFunc, compare::NotEqual);
    drawQuad(0, 0, 64, 48, 0xFF0000FF);
    EXPECT_EQ(pixel(8, 24), blue);
    EXPECT_EQ(pixel(60, 24), blue);
}

TEST_F(DevicePixels, TheScissorCutsDrawsAndClearsToItsRectangle) {
    device_->setScissorRect({8, 4, 24, 20});
    device_->setRenderState(RenderState::ScissorTestEnable, 1);
    drawQuad(0, 0, 64, 48, 0xFFFF0000);
    EXPECT_EQ(pixel(8, 4), red);
    EXPECT_EQ(pixel(23, 19), red);
    EXPECT_EQ(pixel(7, 10), black);
    EXPECT_EQ(pixel(24, 10), black);
    EXPECT_EQ(pixel(10, 3), black);
    EXPECT_EQ(pixel(10, 20), black);

    device_->setScissorRect({0, 30, 64, 48});
    device_->clear(clearTarget, 0xFF0000FF, 1.0f, 0);
    redraw();
    EXPECT_EQ(pixel(10, 10), red) << "a clear keeps to the scissor too";
    EXPECT_EQ(pixel(10, 40), blue);

    device_->setRenderState(RenderState::ScissorTestEnable, 0);
    drawQuad(0, 0, 64, 48, 0xFFFF0000);
    EXPECT_EQ(pixel(40, 40), red);
}

TEST_F(DevicePixels, APixelCountTellsWhatEachDrawDidWithItsPixels) {
    device_->beginPixelCount();
    drawQuad(0, 0, 16, 16, 0xFFFF0000);
    drawQuad(0, 0, 16, 16, 0xFF0000FF, 0.9f);  // behind: writes nothing
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    drawQuad(16, 0, 24, 8, 0x80FF0000);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    device_->setRenderState(RenderState::ColorWriteEnable, 0);
    drawQuad(32, 0, 36, 4, 0xFFFF0000);
    device_->setRenderState(RenderState::ColorWriteEnable, 0xF);
    const PixelCounts counts = device_->endPixelCount();
    EXPECT_EQ(counts.opaque, 256u);
    EXPECT_EQ(counts.blended, 64u);
    EXPECT_EQ(counts.unseen, 16u);

    drawQuad(40, 0, 48, 8, 0xFFFF0000);
    device_->beginPixelCount();
    const PixelCounts none = device_->endPixelCount();
    EXPECT_EQ(none.opaque + none.blended + none.unseen, 0u) << "only draws between count";
}

TEST_F(DevicePixels, WireframeDrawsOnlyTheEdges) {
    device_->setRenderState(RenderState::FillMode, fill::Wireframe);
    drawQuad(10, 10, 50, 40, 0xFFFF0000);
    // Inside both triangles, away from the shared diagonal.
    EXPECT_EQ(pixel(20, 15), black);
    EXPECT_EQ(pixel(40, 35), black);
    EXPECT_EQ(pixel(30, 10), red);
    device_->setRenderState(RenderState::FillMode, fill::Solid);
    drawQuad(10, 10, 50, 40, 0xFFFF0000);
    EXPECT_EQ(pixel(20, 15), red);
}

struct CullCase {
    const char* name;
    std::uint32_t cullMode;
    bool clockwiseShown;
    bool counterClockwiseShown;
};

class DeviceCulling : public DevicePixels, public testing::WithParamInterface<CullCase> {};

TEST_P(DeviceCulling, CullsByScreenWinding) {
    device_->setRenderState(RenderState::CullMode, GetParam().cullMode);
    // On screen, y down: right then down-left is clockwise.
    const ScreenVertex clockwise[3] = {{4, 4, 0.5f, 1, 0xFFFF0000, 0, 0},
                                       {28, 4, 0.5f, 1, 0xFFFF0000, 0, 0},
                                       {4, 28, 0.5f, 1, 0xFFFF0000, 0, 0}};
    const ScreenVertex counterClockwise[3] = {{36, 4, 0.5f, 1, 0xFFFF0000, 0, 0},
                                              {36, 28, 0.5f, 1, 0xFFFF0000, 0, 0},
                                              {60, 4, 0.5f, 1, 0xFFFF0000, 0, 0}};
    drawScreen(clockwise, 3, PrimitiveType::TriangleList, 1);
    drawScreen(counterClockwise, 3, PrimitiveType::TriangleList, 1);
    EXPECT_EQ(pixel(8, 8) == red, GetParam().clockwiseShown);
    EXPECT_EQ(pixel(40, 8) == red, GetParam().counterClockwiseShown);

    // The same rule for transformed geometry: clip-space y points up the screen.
    device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
    const MeshVertex transformed[6] = {
        {-1, 1, 0.5f, 0, 0, 1, 0, 0},   {-0.2f, 1, 0.5f, 0, 0, 1, 0, 0},
        {-1, 0, 0.5f, 0, 0, 1, 0, 0},  // clockwise on screen
        {0.2f, 1, 0.5f, 0, 0, 1, 0, 0}, {0.2f, 0, 0.5f, 0, 0, 1, 0, 0},
        {1, 1, 0.5f, 0, 0, 1, 0, 0},  // counter-clockwise on screen
    };
    fill(transformed, sizeof transformed);
    device_->setFVF(meshFormat);
    device_->setStreamSource(0, buffer_.get(), 0, sizeof(MeshVertex));
    device_->setRenderState(RenderState::Lighting, 0);
    ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 2), deviceOk);
    redraw();
    EXPECT_EQ(pixel(4, 4) == Pixel({255, 255, 255, 255}), GetParam().clockwiseShown);
    EXPECT_EQ(pixel(40, 4) == Pixel({255, 255, 255, 255}), GetParam().counterClockwiseShown);
}

INSTANTIATE_TEST_SUITE_P(Modes, DeviceCulling,
                         testing::Values(CullCase{"None", cull::None, true, true},
                                         CullCase{"Clockwise", cull::Clockwise, false, true},
                                         CullCase{"CounterClockwise", cull::CounterClockwise, true,
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePixels, DepthTestKeepsTheNearQuadInEitherOrder) {
    drawQuad(0, 0, 32, 48, 0xFFFF0000, 0.2f);  // near first
    drawQuad(0, 0, 32, 48, 0xFF0000FF, 0.8f);
    drawQuad(32, 0, 64, 48, 0xFF0000FF, 0.8f);  // far first
    drawQuad(32, 0, 64, 48, 0xFFFF0000, 0.2f);
    EXPECT_EQ(pixel(16, 24), red);
    EXPECT_EQ(pixel(48, 24), red);

    device_->setRenderState(RenderState::ZEnable, 0);
    drawQuad(0, 0, 64, 48, 0xFF0000FF, 0.8f);
    EXPECT_EQ(pixel(16, 24), blue) << "without the depth test the last quad wins";
}

TEST_F(DevicePixels, DirectionalLightBrightensTheFaceTowardIt) {
    // Two quads in clip space with identity transforms: the left one's normal
    // points at the light, the right one's away from it.
    const MeshVertex vertices[8] = {
        {-1, 1, 0.5f, 0, 1, 0, 0, 0},     {-0.1f, 1, 0.5f, 0, 1, 0, 0, 0},
        {-1, -1, 0.5f, 0, 1, 0, 0, 0},    {-0.1f, -1, 0.5f, 0, 1, 0, 0, 0},
        {0.1f, 1, 0.5f, 0, -1, 0, 0, 0},  {1, 1, 0.5f, 0, -1, 0, 0, 0},
        {0.1f, -1, 0.5f, 0, -1, 0, 0, 0}, {1, -1, 0.5f, 0, -1, 0, 0, 0},
    };
    fill(vertices, sizeof vertices);
    std::unique_ptr<IndexBuffer> indices;
    ASSERT_EQ(device_->createIndexBuffer(12 * 2, usageWriteOnly, IndexFormat::Index16,
                                         Pool::Managed, indices),
              deviceOk);
    const std::uint16_t triangles[12] = {0, 1, 2, 2, 1, 3, 0, 1, 2, 2, 1, 3};
    void* target = nullptr;
    ASSERT_EQ(indices->lock(0, 0, &target), deviceOk);
    std::memcpy(target, triangles, sizeof triangles);
    ASSERT_EQ(indices->unlock(), deviceOk);

    Light light;
    light.type = LightType::Directional;
    light.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    light.direction = {0.0f, -2.0f, 0.0f};  // not unit length: the device normalises it
    device_->setLight(0, light);
    device_->lightEnable(0, true);
    Material material;
    material.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    material.ambient = {1.0f, 0.5f, 0.0f, 1.0f};
    device_->setMaterial(material);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::NormalizeNormals, 1);
    device_->setRenderState(RenderState::CullMode, cull::None);
    device_->setFVF(meshFormat);
    device_->setStreamSource(0, buffer_.get(), 0, sizeof(MeshVertex));
    device_->setIndices(indices.get());
    ASSERT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), deviceOk);
    ASSERT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 4, 0, 4, 6, 2), deviceOk);
    redraw();
    // Facing: ambient 0.2 plus diffuse 0.8; away: ambient only.
    EXPECT_THAT(pixel(10, 24), NearColour(Pixel{255, 128, 0, 255}, 3));
    EXPECT_THAT(pixel(54, 24), NearColour(Pixel{51, 26, 0, 255}, 3));
}

// A quad at x 2..4 in world units: the view scales by 0.5, the projection
// moves it by +0.5, so a world that moves it by -3 puts it at clip x
// ((x - 3) * 0.5) + 0.5 = 0..1 (the right half), one by -5 at -1..0 (the left).
class WorldQuad : public DevicePixels {
  protected:
    void SetUp() override {
        DevicePixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const float view[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
        device_->setTransform(TransformState::View, view);
        device_->setTransform(TransformState::Projection, projection);
        const MeshVertex quad[4] = {{2, 1, 0.5f, 0, 0, 1, 0, 0},
                                    {4, 1, 0.5f, 0, 0, 1, 0, 0},
                                    {2, -1, 0.5f, 0, 0, 1, 0, 0},
                                    {4, -1, 0.5f, 0, 0, 1, 0, 0}};
        fill(quad, sizeof quad);
        device_->setFVF(meshFormat);
        device_->setStreamSource(0, buffer_.get(), 0, sizeof(MeshVertex));
        device_->setRenderState(RenderState::CullMode, cull::None);
    }

    static constexpr float rightHalf[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 0, 0, 1};
    static constexpr float leftHalf[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 0, 0, 1};
};

// The quad's world x runs -1..1 across the right half of the screen.
TEST_F(WorldQuad, TheClipPlaneCutsAwayTheWorldBehindIt) {
    const Pixel white = {255, 255, 255, 255};
    device_->setTransform(TransformState::World, rightHalf);
    const float keepPositiveX[4] = {1, 0, 0, 0};
    ASSERT_EQ(device_->setClipPlane(0, keepPositiveX), deviceOk);
    device_->setRenderState(RenderState::ClipPlaneEnable, 1);
    const DrawState clipping = device_->captureDrawState();
    ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    redraw();
    EXPECT_EQ(pixel(40, 24), black);
    EXPECT_EQ(pixel(56, 24), white);

    device_->setRenderState(RenderState::ClipPlaneEnable, 0);
    ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    redraw();
    EXPECT_EQ(pixel(40, 24), white) << "off, it cuts nothing";

    device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
    device_->restoreDrawState(clipping);
    ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    redraw();
    EXPECT_EQ(pixel(40, 24), black) << "put back with the draw state";
    EXPECT_EQ(pixel(56, 24), white);
    device_->setRenderState(RenderState::ClipPlaneEnable, 0);
}

TEST_F(WorldQuad, WorldViewProjectionApplyInRowVectorOrder) {
    device_->setTransform(TransformState::World, rightHalf);
    ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    redraw();
    // Clip x 0..1 is the right half of the back buffer.
    EXPECT_EQ(pixel(28, 24), black);
    EXPECT_EQ(pixel(36, 24), Pixel({255, 255, 255, 255}));
    EXPECT_EQ(pixel(62, 24), Pixel({255, 255, 255, 255}));
}

// Draws with the alpha test on use a program of their own; each program must
// be sent the transforms that changed while the other one was in use.
TEST_F(WorldQuad, TransformsReachBothProgramsAcrossAlphaTestedDraws) {
    device_->setRenderState(RenderState::AlphaFunc, compare::Always);
    const Pixel white{255, 255, 255, 255};

    const struct {
        bool alphaTest;
        const float* world;
    } draws[] = {{false, rightHalf}, {true, leftHalf}, {false, leftHalf}};
    for (const auto& draw : draws) {
        device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
        device_->setRenderState(RenderState::AlphaTestEnable, draw.alphaTest ? 1 : 0);
        device_->setTransform(TransformState::World, draw.world);
        ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
        redraw();
        const bool left = draw.world == leftHalf;
        EXPECT_EQ(pixel(16, 24), left ? white : black) << "alpha test " << draw.alphaTest;
        EXPECT_EQ(pixel(48, 24), left ? black : white) << "alpha test " << draw.alphaTest;
    }
}

// Blending by source alpha is left out only where the source is opaque, so
// what each draw shows is the blend whether or not the device blended.
TEST_F(WorldQuad, BlendingIsLeftOutOnlyWhereItWouldChangeNothing) {
    const std::uint32_t srcAlpha[2] = {blend::SrcAlpha, blend::InvSrcAlpha};
    const std::uint32_t additive[2] = {blend::One, blend::One};
    const Pixel white{255, 255, 255, 255};
    const Pixel halfRedOverBlue{128, 0, 127, 255};
    const struct {
        const char* name;
        bool lit;             // red from the material's emissive colour, else white
        float materialAlpha;  // the diffuse alpha, which lighting makes the colour's
        int textureAlpha;     // a white texture's alpha; -1 for none
        std::uint32_t alphaOp;
        const std::uint32_t* factors;
        Pixel expected;
        bool blends;
    } cases[] = {
        {"unlit", false, 0.5f, -1, textureOp::SelectTexture, srcAlpha, white, false},
        {"opaque material", true, 1.0f, -1, textureOp::SelectTexture, srcAlpha, red, false},
        {"half material", true, 0.5f, -1, textureOp::SelectTexture, srcAlpha, halfRedOverBlue,
         true},
        {"opaque texture alone", true, 0.5f, 255, textureOp::SelectTexture, srcAlpha, red, false},
        {"opaque texture times half material", true, 0.5f, 255, textureOp::Modulate, srcAlpha,
         halfRedOverBlue, true},
        {"half texture", true, 1.0f, 128, textureOp::SelectTexture, srcAlpha, halfRedOverBlue,
         true},
        {"opaque but additive", true, 1.0f, -1, textureOp::SelectTexture, additive,
         Pixel{255, 0, 255, 255}, true},
    };
    device_->setTransform(TransformState::World, rightHalf);
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    for (const auto& c : cases) {
        device_->clear(clearTarget | clearZBuffer, 0xFF0000FF, 1.0f, 0);
        device_->setRenderState(RenderState::Lighting, c.lit ? 1 : 0);
        Material material;
        material.diffuse = {0.0f, 0.0f, 0.0f, c.materialAlpha};
        material.emissive = {1.0f, 0.0f, 0.0f, 1.0f};
        device_->setMaterial(material);
        const std::unique_ptr<Texture> texture =
            c.textureAlpha < 0 ? nullptr
                               : solidTexture({255, 255, 255, std::uint8_t(c.textureAlpha)});
        device_->setTexture(0, texture.get());
        device_->setTextureStageState(0, TextureStageState::AlphaOp, c.alphaOp);
        device_->setRenderState(RenderState::SrcBlend, c.factors[0]);
        device_->setRenderState(RenderState::DestBlend, c.factors[1]);
        ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blends) << c.name;
        redraw();
        EXPECT_THAT(pixel(48, 24), NearColour(c.expected, 1)) << c.name;
        EXPECT_EQ(pixel(16, 24), blue) << c.name;
        device_->setTexture(0, nullptr);
    }
}

}  // namespace

// The device draws straight into a window of the back buffer's size, and into
// a buffer of its own that present scales into a window of another size.
struct WindowCase {
    const char* name;
    int width;
    int height;
};

// What a window of the given height itself shows, counted from its top row.
Pixel windowPixel(int windowHeight, int x, int y) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::uint8_t p[4] = {};
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return {p[0], p[1], p[2], p[3]};
}

class DeviceWindows : public DevicePixels, public testing::WithParamInterface<WindowCase> {
  protected:
    DeviceWindows() : DevicePixels(GetParam().width, GetParam().height) {}

    Pixel windowPixel(int x, int y) { return ::windowPixel(GetParam().height, x, y); }
};

TEST_P(DeviceWindows, TheFrameReadsBackUprightAndTheWindowShowsItScaled) {
    device_->clear(clearTarget, 0xFF0000FF, 1.0f, 0);
    drawQuad(0, 0, 32, 12, 0xFFFF0000);  // the top-left corner
    EXPECT_EQ(pixel(2, 2), red);
    EXPECT_EQ(pixel(2, 40), blue);
    ASSERT_EQ(device_->present(), deviceOk);
    redraw();
    EXPECT_EQ(pixel(2, 2), red) << "a presented frame still reads back";
    EXPECT_EQ(pixel(40, 2), blue);
    const double sx = double(GetParam().width) / width;
    const double sy = double(GetParam().height) / height;
    EXPECT_EQ(windowPixel(int(4 * sx), int(4 * sy)), red);
    EXPECT_EQ(windowPixel(int(4 * sx), int(40 * sy)), blue);
    EXPECT_EQ(windowPixel(int(48 * sx), int(4 * sy)), blue);

    device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
    redraw();
    EXPECT_EQ(pixel(2, 2), black) << "reading follows the next frame's drawing";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeviceWindows,
                         testing::Values(WindowCase{"SameSize", 64, 48},
                                         WindowCase{"Larger", 128, 96},
                                         WindowCase{"Smaller", 32, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window of another shape than the frame shows the frame as large as it
// fits, its shape kept, with black bars beside it: whatever the window held
// before, and whatever colour mask the frame left set.
struct ShapeCase {
    const char* name;
    int width;
    int height;
    // Where the frame goes, and how much larger.
    int x, y, scale;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class DeviceWindowShapes : public DevicePixels, public testing::WithParamInterface<ShapeCase> {
  protected:
    DeviceWindowShapes() : DevicePixels(GetParam().width, GetParam().height) {}
};

TEST_P(DeviceWindowShapes, TheFrameKeepsItsShapeBetweenBlackBars) {
    const ShapeCase& c = GetParam();
    device_->clear(clearTarget, 0xFF0000FF, 1.0f, 0);
    drawQuad(0, 0, 32, 12, 0xFFFF0000);  // the top-left corner
    // Writes nothing, and leaves the colour mask shut.
    device_->setRenderState(RenderState::ColorWriteEnable, 0);
    drawQuad(0, 0, 64, 48, 0xFF00FF00);
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawing));
    ASSERT_EQ(device_->present(), deviceOk);

    const auto at = [&](int x, int y) {
        return windowPixel(c.height, c.x + x * c.scale, c.y + y * c.scale);
    };
    EXPECT_EQ(at(2, 2), red);
    EXPECT_EQ(at(40, 2), blue);
    EXPECT_EQ(at(2, 40), blue);
    EXPECT_EQ(at(62, 46), blue) << "the frame's far corner is shown";
    const Pixel black = {0, 0, 0, 255};
    EXPECT_EQ(windowPixel(c.height, 0, 0), black);
    EXPECT_EQ(windowPixel(c.height, c.width - 1, c.height - 1), black);
    if (c.x > 0) {
        EXPECT_EQ(windowPixel(c.height, c.x - 1, c.height / 2), black) << "the left bar";
    } else {
        EXPECT_EQ(windowPixel(c.height, c.width / 2, c.y - 1), black) << "the bar above";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeviceWindowShapes,
                         testing::Values(ShapeCase{"Wider", 128, 48, 32, 0, 1},
                                         ShapeCase{"Taller", 64, 96, 0, 24, 1},
                                         ShapeCase{"LargerAndWider", 192, 96, 32, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device sends GL only what changed since its last draw; whatever changes
// GL state between draws must not leave it believing otherwise.
TEST_F(DevicePixels, StateDisturbedBetweenDrawsIsSentAgain) {
    // A clear writes every channel and depth whatever the masks say; the
    // masks set before it hold for the next draw.
    device_->setRenderState(RenderState::ColorWriteEnable, 0);
    drawQuad(0, 0, 16, 16, 0xFFFF0000);
    device_->clear(clearTarget | clearZBuffer, 0xFF000000, 1.0f, 0);
    drawQuad(0, 0, 16, 16, 0xFFFF0000);
    EXPECT_EQ(pixel(8, 8), black) << "colour writes stay off after a clear";
    device_->setRenderState(RenderState::ColorWriteEnable, 0xF);

    device_->setRenderState(RenderState::ZWriteEnable, 0);
    drawQuad(16, 0, 32, 16, 0xFFFF0000, 0.2f);
    device_->clear(clearZBuffer, 0, 1.0f, 0);
    drawQuad(16, 0, 32, 16, 0xFFFF0000, 0.2f);
    drawQuad(16, 0, 32, 16, 0xFF0000FF, 0.6f);
    EXPECT_EQ(pixel(24, 8), blue) << "depth writes stay off after a clear";
    device_->setRenderState(RenderState::ZWriteEnable, 1);

    // Making a texture binds it; the next draw must bind its own again.
    const std::unique_ptr<Texture> redTexture = solidTexture({255, 0, 0, 255});
    device_->setTexture(0, redTexture.get());
    drawQuad(32, 0, 48, 16, 0xFFFFFFFF);
    const std::unique_ptr<Texture> greenTexture = solidTexture({0, 255, 0, 255});
    drawQuad(48, 0, 64, 16, 0xFFFFFFFF);
    EXPECT_EQ(pixel(56, 8), red) << "the bound texture, not the one made last";
    device_->setTexture(0, nullptr);
}

// A stage change frees models and loads others: the driver may hand the freed
// buffers' names to the new ones, which must be bound all the same.
TEST_F(DevicePixels, BuffersMadeUnderRecycledNamesAreBoundWhenDrawn) {
    const std::uint16_t strip[4] = {0, 1, 2, 3};
    auto indexedQuad = [&](float left, std::uint32_t argb, std::unique_ptr<VertexBuffer>& vertices,
                           std::unique_ptr<IndexBuffer>& indices, GLint names[2]) {
        const ScreenVertex quad[4] = {{left, 16, 0.5f, 1, argb, 0, 0},
                                      {left + 16, 16, 0.5f, 1, argb, 1, 0},
                                      {left, 32, 0.5f, 1, argb, 0, 1},
                                      {left + 16, 32, 0.5f, 1, argb, 1, 1}};
        void* data = nullptr;
        ASSERT_EQ(
            device_->createVertexBuffer(sizeof quad, 0, screenFormat, Pool::Managed, vertices),
            deviceOk);
        ASSERT_EQ(vertices->lock(0, 0, &data), deviceOk);
        std::memcpy(data, quad, sizeof quad);
        ASSERT_EQ(vertices->unlock(), deviceOk);
        glGetIntegerv(GL_COPY_WRITE_BUFFER_BINDING, &names[0]);
        ASSERT_EQ(device_->createIndexBuffer(sizeof strip, 0, IndexFormat::Index16, Pool::Managed,
                                             indices),
                  deviceOk);
        ASSERT_EQ(indices->lock(0, 0, &data), deviceOk);
        std::memcpy(data, strip, sizeof strip);
        ASSERT_EQ(indices->unlock(), deviceOk);
        glGetIntegerv(GL_COPY_WRITE_BUFFER_BINDING, &names[1]);
        device_->setFVF(screenFormat);
        device_->setStreamSource(0, vertices.get(), 0, sizeof(ScreenVertex));
        device_->setIndices(indices.get());
        ASSERT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleStrip, 0, 0, 4, 0, 2),
                  deviceOk);
        redraw();
    };
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    GLint freedNames[2] = {};
    indexedQuad(0, 0xFFFF0000, vertices, indices, freedNames);
    ASSERT_EQ(pixel(8, 24), red);
    vertices.reset();
    indices.reset();

    GLint names[2] = {};
    indexedQuad(32, 0xFF0000FF, vertices, indices, names);
    ASSERT_TRUE(names[0] == freedNames[0] && names[1] == freedNames[1])
        << "the driver made the new buffers under new names, so this shows nothing";
    EXPECT_EQ(pixel(40, 24), blue);
}
