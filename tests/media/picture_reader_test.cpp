#include "platform/dshow/picture_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "avi_writer.h"
#include "support/test_video.h"

namespace {

struct Size {
    int width;
    int height;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

std::vector<std::uint8_t> oneColourVideo(Size size, std::uint8_t red) {
    AviWriter writer(size.width, size.height, 10, SoundTrack{});
    std::vector<std::uint8_t> rgba(std::size_t(size.width) * std::size_t(size.height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 3] = 255;
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(writer.addFrame(rgba.data()) && writer.finish(bytes)) << writer.error();
    return bytes;
}

// The converter works in blocks of pixels; rows of a width that is not a whole
// number of blocks must still come out whole, with nothing written past them.
class PictureReaderWidths : public testing::TestWithParam<Size> {};

TEST_P(PictureReaderWidths, ReadsEveryRowWholeAndWritesNothingPastThePicture) {
    const Size size = GetParam();
    PictureReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(
        std::make_shared<const std::vector<std::uint8_t>>(oneColourVideo(size, 200)), error))
        << error;
    constexpr std::uint8_t untouched = 0xA5;
    constexpr std::size_t margin = 256;
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    VideoPicture picture;
    // Storage the vector keeps past the picture, marked: the picture is read
    // into its first bytes, so a write past the last row shows in the mark.
    picture.rgba.assign(bytes + margin, untouched);
    picture.rgba.resize(0);
    ASSERT_EQ(reader.next(picture, 8), ReadResult::Frame);
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    ASSERT_EQ(picture.rgba.size(), bytes);
    for (std::size_t i = 0; i < margin; ++i) {
        ASSERT_EQ(picture.rgba.data()[bytes + i], untouched) << "written " << i << " bytes past";
    }
    for (int y : {0, size.height - 1}) {
        for (int x : {0, size.width - 1}) {
            const std::uint8_t* pixel =
                &picture.rgba[(std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * 4];
            EXPECT_NEAR(pixel[0], 200, 24) << x << "," << y;
            EXPECT_NEAR(pixel[1], 0, 24) << x << "," << y;
            EXPECT_EQ(pixel[3], 255) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NotWholeBlocks, PictureReaderWidths,
                         testing::Values(Size{88, 16}, Size{18, 6}, Size{16, 16}));

// Bidirectional frames come out of the decoder a picture late, each with the
// time of the frame read meanwhile; the last, drained at the end, has none. It
// must still follow the one before by a picture's time, as all the others do.
TEST(PictureReader, APictureWithoutATimeFollowsTheOneBeforeByAPicturesTime) {
    std::vector<ColourStretch> stretches;
    for (std::uint32_t i = 0; i < 8; ++i) {
        stretches.push_back({0x1F0000 * (i + 1) | 0x30 * (8 - i), 0.1});
    }
    PictureReader reader;
    std::string error;
    ASSERT_TRUE(
        reader.open(std::make_shared<const std::vector<std::uint8_t>>(colourVideo(
                        stretches, {.sampleRate = 0, .codecs = {.bidirectionalPictures = true}})),
                    error))
        << error;
    std::vector<double> times;
    VideoPicture picture;
    for (ReadResult result; (result = reader.next(picture, 64)) != ReadResult::End;) {
        if (result == ReadResult::Frame) {
            times.push_back(picture.seconds);
        }
    }
    ASSERT_EQ(times.size(), stretches.size());
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], 0.1, 1e-9) << "picture " << i;
    }
}

}  // namespace
