#include "platform/d3d9/letterbox.h"

#include <gtest/gtest.h>

namespace {

struct LetterboxCase {
    const char* name;
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
    Letterbox expected;
};

void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.name;
}

class Letterboxes : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterboxes, ThePictureFitsWithItsShapeKeptAndCentred) {
    const LetterboxCase& c = GetParam();
    EXPECT_EQ(letterbox(c.pictureWidth, c.pictureHeight, c.windowWidth, c.windowHeight),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Letterboxes,
    testing::Values(LetterboxCase{"SameSize", 800, 600, 800, 600, {0, 0, 800, 600}},
                    LetterboxCase{"SameShapeLarger", 800, 600, 1600, 1200, {0, 0, 1600, 1200}},
                    LetterboxCase{
                        "FourByThreeOnFiveByFour", 800, 600, 1280, 1024, {0, 32, 1280, 960}},
                    LetterboxCase{"FiveByFourOnWide", 1280, 1024, 1920, 1080, {285, 0, 1350, 1080}},
                    LetterboxCase{"FourByThreeOnWide", 1024, 768, 1920, 1080, {240, 0, 1440, 1080}},
                    LetterboxCase{"Smaller", 1280, 960, 640, 600, {0, 60, 640, 480}},
                    LetterboxCase{"OddBarsRoundDown", 4, 3, 9, 3, {2, 0, 4, 3}},
                    LetterboxCase{"AWindowOfOneRow", 800, 600, 1000, 1, {499, 0, 1, 1}},
                    LetterboxCase{"NoWindow", 800, 600, 0, 0, {}}),
    [](const testing::TestParamInfo<LetterboxCase>& info) { return info.param.name; });

}  // namespace
