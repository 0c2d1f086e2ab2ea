#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "device_fixture.h"
#include "sea_view.h"

namespace {

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr std::uint32_t meshFormat = fvf::XYZ | fvf::NORMAL | fvf::TEX1;

// A flat square facing up at a height, its texture coordinates straight
// across it: u = x * uScale + uOffset, v = z * vScale + vOffset.
struct Flat {
    float height;
    float uScale, uOffset, vScale, vOffset;
};

// A sea bed seen from above and ahead through two surfaces, as the game sees
// its sea, and a raft between the two: each frame is drawn either as three
// draws, the surfaces blended over the bed or the raft, or as the bed or the
// raft alone under the surfaces as overlays.
class SurfaceOverlays : public DeviceTest {
  protected:
    SurfaceOverlays() : DeviceTest(96, 72) {}

    static constexpr Flat bed{-20.0f, 1 / 37.0f, 0.0f, 1 / 37.0f, 0.0f};
    static constexpr Flat surfaces[2] = {{0.0f, 1 / 53.0f, 0.1f, 1 / 41.0f, 0.0f},
                                         {0.5f, 1 / 29.0f, 0.0f, 1 / 31.0f, 0.35f}};
    static constexpr Flat raft{0.25f, 1 / 23.0f, 0.0f, 1 / 19.0f, 0.0f};
    static constexpr int bedFlat = 0;
    static constexpr int raftFlat = 3;

    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(device_->createVertexBuffer(16 * sizeof(MeshVertex), 0, meshFormat, Pool::Managed,
                                              buffer_),
                  deviceOk);
        void* data = nullptr;
        ASSERT_EQ(buffer_->lock(0, 0, &data), deviceOk);
        auto* vertices = static_cast<MeshVertex*>(data);
        const Flat flats[4] = {bed, surfaces[0], surfaces[1], raft};
        for (int f = 0; f < 4; ++f) {
            const float corners[4][2] = {
                {-3000, -3000}, {3000, -3000}, {-3000, 3000}, {3000, 3000}};
            for (int c = 0; c < 4; ++c) {
                const float x = corners[c][0];
                const float z = corners[c][1];
                vertices[4 * f + c] = {x,
                                       flats[f].height,
                                       z,
                                       0,
                                       1,
                                       0,
                                       x * flats[f].uScale + flats[f].uOffset,
                                       z * flats[f].vScale + flats[f].vOffset};
            }
        }
        ASSERT_EQ(buffer_->unlock(), deviceOk);
        setCamera();
        lightWithTheSun(*device_);
        device_->setRenderState(RenderState::AlphaBlendEnable, 1);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device_->setTransform(TransformState::World, identity);
        materials_[0] = material(0.8f, 0.85f, 0.8f, 0.0f);
        materials_[1] = material(0.7f, 0.85f, 1.0f, 0.0f);
        materials_[2] = material(0.9f, 0.95f, 1.0f, 0.3f);
        materials_[3] = material(0.6f, 0.4f, 0.2f, 0.0f);
    }

    void TearDown() override {
        buffer_.reset();
        DeviceTest::TearDown();
    }

    static Material material(float r, float g, float b, float glow) {
        Material m;
        m.diffuse = {r, g, b, 1.0f};
        m.ambient = m.diffuse;
        m.emissive = {glow, glow, glow, 1.0f};
        return m;
    }

    // The eye up and back from the origin, looking down at it, with a quarter
    // turn of view: the surfaces meet the rays at many distances.
    void setCamera() {
        const float eye[3] = {10.0f, 120.0f, -90.0f};
        lookFromEyeAtOrigin(*device_, eye, float(width) / float(height));
    }

    SurfaceOverlay overlayOf(int surface, Texture* texture) const {
        const Flat& s = surfaces[surface];
        SurfaceOverlay o;
        o.texture = texture;
        o.plane = {0, 1, 0};
        o.planeOffset = s.height;
        o.u = {s.uScale, 0, 0};
        o.uOffset = s.uOffset;
        o.v = {0, 0, s.vScale};
        o.vOffset = s.vOffset;
        o.normal = {0, 1, 0};
        o.material = materials_[1 + surface];
        return o;
    }

    void drawFlat(int flat, Texture* texture) {
        device_->setTexture(0, texture);
        device_->setMaterial(materials_[flat]);
        device_->setFVF(meshFormat);
        device_->setStreamSource(0, buffer_.get(), 0, sizeof(MeshVertex));
        ASSERT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, std::uint32_t(4 * flat), 2),
                  deviceOk);
    }

    // The bed or the raft, then each surface blended over it; or it alone
    // under overlays.
    std::vector<std::uint8_t> frame(bool overlaid, Texture* bedTexture, Texture* first,
                                    Texture* second, int under = bedFlat) {
        device_->clear(clearTarget | clearZBuffer | clearStencil, 0xFF808080, 1.0f, 0);
        if (overlaid) {
            const SurfaceOverlay overlays[2] = {overlayOf(0, first), overlayOf(1, second)};
            device_->setSurfaceOverlays(overlays);
            drawFlat(under, bedTexture);
            device_->setSurfaceOverlays({});
        } else {
            drawFlat(under, bedTexture);
            drawFlat(1, first);
            drawFlat(2, second);
        }
        redraw();
        std::vector<std::uint8_t> rgba;
        int w = 0;
        int h = 0;
        device_->readBackBuffer(rgba, w, h);
        return rgba;
    }

    std::unique_ptr<Texture> picture(int size,
                                     const std::function<std::array<std::uint8_t, 4>()>& texel) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < size * size; ++i) {
            const auto t = texel();
            rgba.insert(rgba.end(), t.begin(), t.end());
        }
        std::unique_ptr<Texture> texture;
        EXPECT_EQ(device_->createTextureRgba(size, size, rgba.data(), texture), deviceOk);
        return texture;
    }

    std::unique_ptr<VertexBuffer> buffer_;
    Material materials_[4];
    std::mt19937 random_{11};
};

// With surfaces of one colour each the place of a texel cannot matter, so
// every pixel must come out as the blending made it, bit for bit, alpha too:
// over every colour of a noisy bed, lit and unlit, at many alphas; and the
// raft above the lower surface shows only the upper one over it.
TEST_F(SurfaceOverlays, LayOverEachPixelAsBlendingTheSurfacesWould) {
    const auto noise = [this] {
        return std::array<std::uint8_t, 4>{std::uint8_t(random_()), std::uint8_t(random_()),
                                           std::uint8_t(random_()), 255};
    };
    const std::unique_ptr<Texture> bedTexture = picture(16, noise);
    for (int round = 0; round < 12; ++round) {
        const std::array<std::uint8_t, 4> colours[2] = {noise(), noise()};
        const std::uint8_t alphas[2] = {std::uint8_t(random_()), std::uint8_t(random_())};
        auto solid = [&](int k) {
            return picture(2, [&] {
                return std::array<std::uint8_t, 4>{colours[k][0], colours[k][1], colours[k][2],
                                                   alphas[k]};
            });
        };
        const std::unique_ptr<Texture> first = solid(0);
        const std::unique_ptr<Texture> second = solid(1);
        device_->setRenderState(RenderState::Lighting, round % 3 != 2 ? 1 : 0);
        const int under = round % 4 == 3 ? raftFlat : bedFlat;
        const auto blended = frame(false, bedTexture.get(), first.get(), second.get(), under);
        const auto overlaid = frame(true, bedTexture.get(), first.get(), second.get(), under);
        int differing = 0;
        for (std::size_t i = 0; i < blended.size(); ++i) {
            differing += blended[i] != overlaid[i];
        }
        EXPECT_EQ(differing, 0) << "round " << round << ": alphas " << int(alphas[0]) << ", "
                                << int(alphas[1]);
    }
}

// Patterned surfaces show whether each pixel samples the texel where its ray
// meets the plane: only at a texel's edge may the two ways pick neighbours.
TEST_F(SurfaceOverlays, SampleWhereTheEyesRayMeetsEachPlane) {
    const auto noise = [this] {
        return std::array<std::uint8_t, 4>{std::uint8_t(random_()), std::uint8_t(random_()),
                                           std::uint8_t(random_()), 255};
    };
    const std::uint8_t alphaSteps[3] = {0, 128, 255};
    const auto patch = [&] {
        std::array<std::uint8_t, 4> t = noise();
        t[3] = alphaSteps[random_() % 3];
        return t;
    };
    const std::unique_ptr<Texture> bedTexture = picture(16, noise);
    const std::unique_ptr<Texture> first = picture(8, patch);
    const std::unique_ptr<Texture> second = picture(8, patch);
    const auto blended = frame(false, bedTexture.get(), first.get(), second.get());
    const auto overlaid = frame(true, bedTexture.get(), first.get(), second.get());
    auto at = [&](const std::vector<std::uint8_t>& f, int x, int y) {
        std::uint32_t v;
        std::memcpy(&v, &f[(std::size_t(y) * width + x) * 4], 4);
        return v;
    };
    int edges = 0;
    int inside = 0;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const std::uint32_t here = at(blended, x, y);
            const bool edge = at(blended, x - 1, y) != here || at(blended, x + 1, y) != here ||
                              at(blended, x, y - 1) != here || at(blended, x, y + 1) != here;
            if (at(overlaid, x, y) != here) {
                (edge ? edges : inside)++;
            }
        }
    }
    EXPECT_EQ(inside, 0) << "pixels away from any texel's edge that differ";
    EXPECT_LT(edges, width * height / 50) << "pixels at edges that picked a neighbour";
}

TEST_F(SurfaceOverlays, GoOnlyOverAPlainDrawsColour) {
    const std::unique_ptr<Texture> texture = picture(2, [] {
        return std::array<std::uint8_t, 4>{10, 20, 30, 255};
    });
    const SurfaceOverlay overlays[1] = {overlayOf(0, texture.get())};
    ASSERT_EQ(device_->setSurfaceOverlays(overlays), deviceOk);
    device_->setFVF(meshFormat);
    device_->setStreamSource(0, buffer_.get(), 0, sizeof(MeshVertex));
    device_->setTexture(0, nullptr);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk) << "untextured";
    device_->setTexture(0, texture.get());
    device_->setRenderState(RenderState::AlphaTestEnable, 1);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall)
        << "alpha-tested";
    device_->setRenderState(RenderState::AlphaTestEnable, 0);
    device_->setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall)
        << "alpha modulated";
    device_->setTextureStageState(0, TextureStageState::AlphaOp, textureOp::SelectTexture);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceOk);
    // The buffer's bytes read as pixels and coordinates all the same.
    device_->setFVF(fvf::XYZRHW | fvf::TEX1);
    EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), deviceInvalidCall)
        << "pre-transformed";
    const SurfaceOverlay tooMany[3] = {overlays[0], overlays[0], overlays[0]};
    EXPECT_EQ(device_->setSurfaceOverlays(tooMany), deviceInvalidCall);
    device_->setSurfaceOverlays({});
}

}  // namespace
