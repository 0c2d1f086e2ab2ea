#include <gtest/gtest.h>

#include "device_fixture.h"
#include "platform/d3d9/screen_font.h"
#include "render/d3d_font.h"

namespace {

class FontTest : public DeviceTest {
  protected:
    FontTest() : DeviceTest(256, 160) {}

    void SetUp() override {
        DeviceTest::SetUp();
        if (!HasFatalFailure()) {
            device_->clear(clearTarget | clearZBuffer | clearStencil, 0xFF000000, 1.0f, 0);
        }
    }

    struct Lit {
        int count = 0;
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    };

    // Where the frame differs from the black it was cleared to.
    Lit litPixels() {
        Lit lit;
        redraw();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Pixel p = pixel(x, y);
                if (p[0] + p[1] + p[2] > 60) {
                    ++lit.count;
                    lit.minX = std::min(lit.minX, x);
                    lit.minY = std::min(lit.minY, y);
                    lit.maxX = std::max(lit.maxX, x);
                    lit.maxY = std::max(lit.maxY, y);
                }
            }
        }
        return lit;
    }
};

TEST_F(FontTest, TimesNewRomanResolvesToAMetricCompatibleSerif) {
    std::unique_ptr<ScreenFont> font;
    ASSERT_EQ(ScreenFont::create(*device_, 20, "Times New Roman", font), deviceOk);
    EXPECT_NE(font->faceFile().find("LiberationSerif"), std::string::npos) << font->faceFile();
}

TEST_F(FontTest, PrintedLineStartsAtItsPositionAndMovesDownOneLine) {
    D3DFont font(device_.get(), std::uint16_t(width), std::uint16_t(height));
    ASSERT_GE(font.create("Times New Roman", 20), 0);
    EXPECT_TRUE(font.isCreated());
    EXPECT_EQ(font.getLineHeight(), 20);
    font.setPosition(100, 80);
    font.setColour(255, 0, 0, 255);
    font.text() << "Hg|";
    font.print();
    EXPECT_EQ(font.getY(), 100);
    EXPECT_EQ(font.text().length(), 0);

    const Lit lit = litPixels();
    ASSERT_GT(lit.count, 20);
    EXPECT_GE(lit.minX, 100);
    EXPECT_GE(lit.minY, 80);
    EXPECT_LE(lit.maxY, 100) << "the line fits its cell height, give or take a pixel";
    EXPECT_LT(lit.minX, 104) << "the first glyph starts at the left edge";
    EXPECT_LT(lit.minY, 88) << "the tall glyphs reach near the top";
    // Drawn in the font's colour.
    bool sawRed = false;
    for (int y = lit.minY; y <= lit.maxY && !sawRed; ++y) {
        for (int x = lit.minX; x <= lit.maxX && !sawRed; ++x) {
            const Pixel p = pixel(x, y);
            sawRed = p[0] > 200 && p[1] < 30 && p[2] < 30;
        }
    }
    EXPECT_TRUE(sawRed);
}

TEST_F(FontTest, ANewlineStartsTheNextLineAtTheLeftOneLineDown) {
    std::unique_ptr<ScreenFont> font;
    ASSERT_EQ(ScreenFont::create(*device_, 20, "Times New Roman", font), deviceOk);
    const TextRect rect{30, 10, width, height};
    font->drawText("H", -1, rect, 0xFFFFFFFF);
    const Lit one = litPixels();
    device_->clear(clearTarget, 0xFF000000, 1.0f, 0);
    font->drawText("H\nH", -1, rect, 0xFFFFFFFF);
    const Lit two = litPixels();
    ASSERT_GT(one.count, 0);
    EXPECT_EQ(two.count, 2 * one.count);
    EXPECT_EQ(two.minX, one.minX);
    EXPECT_EQ(two.maxX, one.maxX) << "the second H sits under the first";
    EXPECT_EQ(two.minY, one.minY);
    EXPECT_EQ(two.maxY, one.maxY + 20) << "one line height lower";
}

TEST_F(FontTest, TextIsClippedToItsRectangle) {
    std::unique_ptr<ScreenFont> font;
    ASSERT_EQ(ScreenFont::create(*device_, 40, "Times New Roman", font), deviceOk);
    font->drawText("WWWWWWWW", -1, TextRect{10, 10, 60, 30}, 0xFFFFFFFF);
    const Lit lit = litPixels();
    ASSERT_GT(lit.count, 0);
    EXPECT_GE(lit.minX, 10);
    EXPECT_GE(lit.minY, 10);
    EXPECT_LT(lit.maxX, 60);
    EXPECT_LT(lit.maxY, 30);
    EXPECT_GT(lit.maxX, 50) << "the text runs on to the right edge";
}

TEST_F(FontTest, DrawingLeavesTheCallersStates) {
    std::unique_ptr<VertexBuffer> buffer;
    ASSERT_EQ(device_->createVertexBuffer(64, usageWriteOnly, 0, Pool::Managed, buffer), deviceOk);
    device_->setStreamSource(0, buffer.get(), 0, 28);
    device_->setFVF(fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    device_->setRenderState(RenderState::StencilEnable, 1);
    const DrawState before = device_->captureDrawState();

    D3DFont font(device_.get(), std::uint16_t(width), std::uint16_t(height));
    ASSERT_GE(font.create("Times New Roman", 16), 0);
    font.text() << "state";
    font.print();
    ASSERT_GT(litPixels().count, 0);

    const DrawState after = device_->captureDrawState();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.stream, before.stream);
    EXPECT_EQ(after.fvf, before.fvf);
    EXPECT_EQ(after.texture, nullptr);
    EXPECT_EQ(after.alphaOp, textureOp::SelectTexture);
}

TEST_F(FontTest, AFailedFontKeepsItsTextAndDrawsNothing) {
    D3DFont font(device_.get(), std::uint16_t(width), std::uint16_t(height));
    testing::internal::CaptureStderr();
    EXPECT_LT(font.create("Times New Roman", 0), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(font.isCreated());
    font.text() << "kept";
    font.print();
    EXPECT_EQ(font.text(), "kept");
    EXPECT_EQ(font.getY(), 5);
    EXPECT_EQ(litPixels().count, 0);

    D3DFont noDevice(nullptr, 100, 100);
    EXPECT_LT(noDevice.create("Times New Roman", 12), 0);
}

TEST_F(FontTest, CharactersTheFaceLacksDrawNothing) {
    std::unique_ptr<ScreenFont> font;
    ASSERT_EQ(ScreenFont::create(*device_, 20, "Times New Roman", font), deviceOk);
    font->drawText("\x81\x8d\t", -1, TextRect{0, 0, width, height}, 0xFFFFFFFF);
    EXPECT_EQ(litPixels().count, 0);
}

TEST_F(FontTest, EveryGlyphOfTheLargestHeightFitsItsAtlas) {
    std::unique_ptr<ScreenFont> font;
    EXPECT_EQ(ScreenFont::create(*device_, 128, "Times New Roman", font), deviceOk);
    testing::internal::CaptureStderr();
    EXPECT_LT(ScreenFont::create(*device_, 129, "Times New Roman", font), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("height 129"), std::string::npos);
}

TEST_F(FontTest, NewLineWrapsInSixteenBits) {
    D3DFont font(device_.get(), std::uint16_t(width), std::uint16_t(height));
    ASSERT_GE(font.create("Times New Roman", 12), 0);
    font.setPosition(0, 65530);
    font.text() << "off screen";
    font.print();
    EXPECT_EQ(font.getY(), 6);
}

}  // namespace
