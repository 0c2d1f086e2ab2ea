// The particles as drawn: billboards facing the eye where they were thrown,
// glowing ones added to what lies behind, smoke laid over it, and the
// device's states as they were afterwards.
#include "device_fixture.h"
#include "render/particles.h"

namespace {

constexpr std::uint32_t grey = 0xFF404040;

// The eye at the origin looking along +z; one world unit is one pixel, x to
// the right and y up, so the point (x, y) lands on pixel (32 + x, 24 - y).
class ParticlePixels : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {1 / 32.0f, 0, 0, 0, 0, 1 / 24.0f, 0, 0,
                                      0,         0, 1, 0, 0, 0,         0, 1};
        device_->setTransform(TransformState::View, view);
        device_->setTransform(TransformState::Projection, projection);
        device_->clear(clearTarget | clearZBuffer, grey, 1.0f, 0);
    }

    void drawOne(Burst burst, const Vector3& at) {
        ParticleSystem particles;
        particles.emit(burst, at, Vector3::ZERO);
        particles.draw(*device_);
        redraw();
    }
};

// Seen straight on, and by an eye turned a quarter to look along +x, which
// sees the point (0.5, 8, 16) where the first sees (-16, 8, 0.5).
TEST_F(ParticlePixels, AFlashFacesTheEyeAndGlowsOverWhatLiesBehindWhereItWasThrown) {
    const float turned[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    const struct {
        const float* view;
        Vector3 at;
    } eyes[] = {{nullptr, {-16, 8, 0.5f}}, {turned, {0.5f, 8, 16}}};
    for (const auto& eye : eyes) {
        if (eye.view != nullptr) {
            device_->setTransform(TransformState::View, eye.view);
            device_->clear(clearTarget | clearZBuffer, grey, 1.0f, 0);
        }
        drawOne(Burst::MuzzleFlash, eye.at);
        const Pixel centre = pixel(16, 16);
        // The flash alone gives blue 0x9C; added to the grey, more.
        EXPECT_GT(centre[0], 0xF0);
        EXPECT_GT(centre[1], 0xC0);
        EXPECT_GT(centre[2], 0xC0);
        EXPECT_THAT(pixel(48, 32), NearColour(Pixel{0x40, 0x40, 0x40, 255}, 1))
            << "nothing elsewhere";
    }
}

TEST_F(ParticlePixels, SmokeVeilsWhatLiesBehindWithoutOutshiningItsOwnColour) {
    drawOne(Burst::GunSmoke, {0, 0, 0.5f});
    const Pixel centre = pixel(32, 24);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_GT(centre[channel], 0x60) << channel;
        EXPECT_LE(centre[channel], 0xF2) << channel;
    }
}

TEST_F(ParticlePixels, DrawingPutsBackEveryStateItChanged) {
    device_->setRenderState(RenderState::ZWriteEnable, 1);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    const DrawState before = device_->captureDrawState();
    drawOne(Burst::Splash, {0, 0, 0.5f});
    const DrawState after = device_->captureDrawState();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.alphaOp, before.alphaOp);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(after.stream, before.stream);
    EXPECT_EQ(after.fvf, before.fvf);
}

}  // namespace
