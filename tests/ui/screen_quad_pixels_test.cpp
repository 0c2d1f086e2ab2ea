#include <gtest/gtest.h>

#include <random>

#include "pixel_fixture.h"
#include "ui/screen_quad.h"

namespace {

using pixels::Frame;
using pixels::Screen;

// Random texels, with an alpha of at least 1 inside the drawn rectangle (its
// edges included) and 0 outside it.
std::unique_ptr<Texture> framedPicture(Device& device, int width, int height,
                                       const TexelRect& drawn, std::mt19937& random) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* texel = &rgba[(std::size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                texel[c] = std::uint8_t(random());
            }
            const bool inside =
                x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
            texel[3] = inside ? std::uint8_t(1 + random() % 255) : 0;
        }
    }
    std::unique_ptr<Texture> texture;
    EXPECT_EQ(device.createTextureRgba(width, height, rgba.data(), texture), deviceOk);
    return texture;
}

int pixelCount(const ScissorRect& r) {
    return (r.right - r.left) * (r.bottom - r.top);
}

// A quad cut to where its picture shows must shade fewer pixels and leave
// exactly the frame the whole quad leaves, whatever its scale and mirroring.
TEST(ScreenQuadFitting, AQuadCutToItsPictureLeavesTheSamePixels) {
    Screen screen(160, 120);
    Device* device = screen.device();
    ASSERT_NE(device, nullptr);
    std::mt19937 random(7);
    const ScreenQuad backdrop{{0, 0, 160, 120}, 0xFFFFFFFF, false};
    const std::unique_ptr<Texture> noise = framedPicture(*device, 16, 16, {0, 0, 16, 16}, random);
    const struct {
        const char* name;
        ScreenQuad quad;
        int width, height;
        TexelRect drawn;
    } cases[] = {
        {"at its own size", {{30, 25, 94, 89}, 0x00FFFFFF, false}, 64, 64, {10, 6, 55, 60}},
        {"mirrored", {{30, 25, 94, 89}, 0x00FFFFFF, true}, 64, 64, {4, 6, 30, 60}},
        {"stretched by no whole number",
         {{3, 7, 150, 101}, 0xFFFFFFFF, false},
         37,
         23,
         {5, 4, 30, 19}},
        {"shrunk and mirrored", {{20, 10, 52, 42}, 0xFFFFFFFF, true}, 64, 64, {40, 1, 63, 3}},
        {"with edges between pixels",
         {{10.25f, 20.37f, 90.5f, 95.61f}, 0xFFFFFFFF, false},
         16,
         16,
         {3, 2, 12, 15}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Texture> picture =
            framedPicture(*device, c.width, c.height, c.drawn, random);
        const ScreenQuad quads[2] = {backdrop, c.quad};
        const std::unique_ptr<VertexBuffer> buffer = createQuadBuffer(*device, quads);
        ASSERT_NE(buffer, nullptr);
        auto frameWith = [&](bool cut) {
            screen.clear();
            device->setRenderState(RenderState::AlphaBlendEnable, 1);
            device->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
            device->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
            bindQuadBuffer(*device, buffer.get());
            device->setTexture(0, noise.get());
            drawScreenQuad(*device, 0);
            device->setTexture(0, picture.get());
            cut ? drawShownQuad(*device, 1, c.quad) : drawScreenQuad(*device, 1);
            device->setTexture(0, nullptr);
            return screen.read();
        };
        const Frame whole = frameWith(false);
        const Frame cut = frameWith(true);
        EXPECT_TRUE(whole.rgba == cut.rgba) << c.name;
        const ScreenRect& r = c.quad.rect;
        EXPECT_LT(pixelCount(shownArea(c.quad, picture.get())),
                  int((r.right - r.left) * (r.bottom - r.top)))
            << c.name;
    }
}

}  // namespace
