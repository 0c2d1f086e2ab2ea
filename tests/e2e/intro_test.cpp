#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "png_reader.h"
#include "scenario.h"
#include "support/test_video.h"
#include "ui/pixel_fixture.h"

namespace {

constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t highlighted = 0xFF00FF00;
// Half a second of red, then blue until two seconds.
const std::vector<ColourStretch> twoSeconds = {{0xFF0000, 0.5}, {blue, 1.5}};

// A game folder with the intro and the one menu picture the tests look for:
// the highlighted first item.
void writeIntroFolder(const GameFolder& folder, const std::vector<std::uint8_t>& video) {
    folder.write("World/stage1.map", openSeaStage);
    writeBytes(folder / "Intro.avi", video);
    std::filesystem::create_directories(folder / "Textures");
    pixels::writeDds(folder / "Textures/start_gameb.dds", 4, 4, pixels::solid(highlighted));
}

pixels::Rgb colourAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

TEST(Intro, PlaysInTheMiddleHalfOfTheWindowBeforeTheMenu) {
    GameFolder folder;
    writeIntroFolder(folder, colourVideo(twoSeconds));
    const ProcessResult result = runScript(folder, "",
                                           {"--until", "3", "--shot-at", "1:intro.png", "--shot-at",
                                            "2.5:menu.png", "--dump-at", "2.5:menu.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const RgbaImage intro = readShot(folder, "intro.png");
    ASSERT_EQ(intro.width, 800);
    ASSERT_EQ(intro.height, 600);
    // The middle half of 800 by 600 runs from (200, 150) to (600, 450).
    for (const auto& [x, y] :
         {std::pair{400, 300}, {202, 152}, {597, 152}, {202, 447}, {597, 447}}) {
        EXPECT_TRUE(pixels::near(colourAt(intro, x, y), pixels::rgbOf(blue)))
            << x << "," << y << ": " << colourAt(intro, x, y);
    }
    for (const auto& [x, y] : {std::pair{197, 300}, {603, 300}, {400, 147}, {400, 453}, {0, 0}}) {
        EXPECT_TRUE(pixels::near(colourAt(intro, x, y), {0, 0, 0}))
            << x << "," << y << ": " << colourAt(intro, x, y);
    }

    const RgbaImage menu = readShot(folder, "menu.png");
    EXPECT_TRUE(pixels::near(colourAt(menu, 400, 460), pixels::rgbOf(highlighted)))
        << colourAt(menu, 400, 460);
    EXPECT_EQ(folder.dump("menu.json")["mode"].text, "menu");
}

// The menu reads keys as they are held when it looks; what was pressed and
// released while the video played is gone, and closing waits in the queue.
TEST(Intro, KeysDuringTheVideoAreLostAndACloseWaitsForItsEnd) {
    GameFolder folder;
    writeIntroFolder(folder, colourVideo(twoSeconds));
    const ProcessResult keys =
        runScript(folder, "0.50 key tap DOWN\n1.00 key tap DOWN\n3.00 key tap DOWN\n",
                  {"--dump-at", "2.5:after-intro.json", "--dump", "end.json"});
    ASSERT_EQ(keys.exitCode, 0) << keys.err;
    EXPECT_EQ(folder.dump("after-intro.json")["menu"]["selected"].number, 0);
    EXPECT_EQ(folder.dump("end.json")["menu"]["selected"].number, 1);

    const ProcessResult close =
        runScript(folder, "0.50 window close\n", {"--until", "3", "--dump", "end.json"});
    ASSERT_EQ(close.exitCode, 0) << close.err;
    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["mode"].text, "ended");
    EXPECT_GE(end["clock"].number, lengthOf(twoSeconds));
}

TEST(Intro, TakesTheSameVirtualTimeEveryRun) {
    std::string dumps[2];
    for (std::string& dump : dumps) {
        GameFolder folder;
        writeIntroFolder(folder, colourVideo(twoSeconds));
        const ProcessResult result =
            runScript(folder, "2.50 key tap DOWN\n", {"--dump", "end.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        dump = folder.read("end.json");
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0].find("\"selected\": 1"), std::string::npos) << dumps[0];
}

// The dump asked for at 2 s is written by the first pass from then on: with
// the menu running by then, its clock is 2 s and a step at most.
TEST(Intro, MissingAndCutShortVideosReachTheMenuWithinTwoSeconds) {
    const std::vector<std::uint8_t> long_ = colourVideo({{blue, 4.0}});
    const std::vector<std::uint8_t> cut(long_.begin(), long_.begin() + long_.size() / 4);
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "cut short" : "missing");
        GameFolder folder;
        writeIntroFolder(folder, cut);
        if (!present) {
            std::remove((folder / "Intro.avi").c_str());
        }
        const ProcessResult result =
            runScript(folder, "", {"--until", "2.5", "--dump-at", "2:menu.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const JsonValue menu = folder.dump("menu.json");
        EXPECT_EQ(menu["mode"].text, "menu");
        EXPECT_LE(menu["clock"].number, 2.0 + 1.0 / 60.0 + 1e-9);
    }
}

}  // namespace
