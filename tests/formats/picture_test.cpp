#include "formats/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 2 by 1 true-colour TGA, bottom row first: blue then red, 24 bits a pixel.
std::vector<std::uint8_t> smallTga() {
    std::vector<std::uint8_t> bytes(18 + 6, 0);
    bytes[2] = 2;    // true colour
    bytes[12] = 2;   // width
    bytes[14] = 1;   // height
    bytes[16] = 24;  // bits a pixel
    bytes[18] = 255;
    bytes[23] = 255;
    return bytes;
}

TEST(PictureKind, ATgaIsKnownByAHeaderOfValuesTheFormatAllows) {
    Picture picture;
    std::string error;
    ASSERT_TRUE(decodePicture(smallTga(), picture, error)) << error;
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.rgba, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
}

// A TGA has no signature, so any other file whose first bytes happen to fit
// part of its header must still not pass for one.
TEST(PictureKind, AFileThatIsNotATgaIsNotTakenForOne) {
    struct Case {
        const char* name;
        std::size_t at;  // the header byte changed
        std::uint8_t value;
    };
    const Case cases[] = {
        {"no image", 2, 0},
        {"unknown image type", 2, 4},
        {"colour map on a true-colour image", 1, 1},
        {"colour-mapped image without a colour map", 2, 1},
        {"unknown colour map type", 1, 2},
        {"zero width", 12, 0},
        {"zero height", 14, 0},
        {"7 bits a pixel", 16, 7},
        {"64 bits a pixel", 16, 64},
    };
    ASSERT_EQ(pictureKind(smallTga()), PictureKind::Tga);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = smallTga();
        bytes[c.at] = c.value;
        EXPECT_EQ(pictureKind(bytes), PictureKind::Unknown);
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(bytes, picture, error));
        EXPECT_EQ(error, "not a PNG, BMP or TGA picture");
    }
    std::vector<std::uint8_t> shortHeader = smallTga();
    shortHeader.resize(17);
    EXPECT_EQ(pictureKind(shortHeader), PictureKind::Unknown);
    const std::string text = "Frame Box { Mesh { 3; } }";
    EXPECT_EQ(pictureKind(std::vector<std::uint8_t>(text.begin(), text.end())),
              PictureKind::Unknown);
}

}  // namespace
