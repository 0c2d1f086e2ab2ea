#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/ico.h"
#include "formats/picture.h"

#if !defined(KEELAR_ICON_THEME_PATH) || !defined(KEELAR_APP_ID)
#error "the tests' build names the generated icon theme and the icon's name"
#endif

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double opaqueShare(const Picture& picture) {
    std::size_t opaque = 0;
    for (std::size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4) {
        opaque += picture.rgba[alpha] >= 128 ? 1 : 0;
    }
    return double(opaque) / double(picture.width * picture.height);
}

// The desktop's icon is the window icon's drawing at every size a desktop asks
// for, 16 to 512 pixels: at the window icon's own sizes the very same pixels,
// at the others the same anchor, covering as much of its square.
TEST(IconTheme, EverySizeIsTheWindowIconsDrawing) {
    const std::vector<std::uint8_t> ico = bytesOf(KEELAR_GAME_PATH "/Keelar.ico");
    IconImage windowIcon;
    std::string error;
    ASSERT_TRUE(decodeIcon(ico, 32, windowIcon, error)) << error;
    const double anchor = opaqueShare(windowIcon);
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(side);
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        Picture themed;
        ASSERT_TRUE(decodePicture(
            bytesOf(KEELAR_ICON_THEME_PATH "/" + size + "/apps/" KEELAR_APP_ID ".png"), themed,
            error))
            << error;
        EXPECT_EQ(themed.width, side);
        EXPECT_EQ(themed.height, side);
        if (side == 16 || side == 32) {
            IconImage entry;
            ASSERT_TRUE(decodeIcon(ico, side, entry, error)) << error;
            EXPECT_EQ(themed.rgba, entry.rgba);
        }
        EXPECT_NEAR(opaqueShare(themed), anchor, 0.05);
    }
    const std::vector<std::uint8_t> svg =
        bytesOf(KEELAR_ICON_THEME_PATH "/scalable/apps/" KEELAR_APP_ID ".svg");
    const std::string text(svg.begin(), svg.end());
    EXPECT_NE(text.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << text;
    EXPECT_NE(text.find("viewBox=\"0 0 32 32\""), std::string::npos) << text;
}

}  // namespace
