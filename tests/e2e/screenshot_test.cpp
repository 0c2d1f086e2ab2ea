#include <gtest/gtest.h>

#include <cstdlib>

#include "png_reader.h"
#include "scenario.h"

namespace {

// What the window shows: no pixel keeps the alpha the drawing left behind.
void expectOpaque(const RgbaImage& image) {
    int seeThrough = 0;
    for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += 4) {
        seeThrough += image.rgba[alpha] != 255 ? 1 : 0;
    }
    EXPECT_EQ(seeThrough, 0);
}

void expectColourNear(const std::uint8_t* pixel, int r, int g, int b) {
    EXPECT_LE(std::abs(pixel[0] - r), 2) << "red " << int(pixel[0]);
    EXPECT_LE(std::abs(pixel[1] - g), 2) << "green " << int(pixel[1]);
    EXPECT_LE(std::abs(pixel[2] - b), 2) << "blue " << int(pixel[2]);
}

// Without textures the menu's pictures are transparent over its black clear;
// the game clears to sky blue, and with no models the middle shows only sky. A
// shot asked for long after the end shows the last frame.
TEST(Screenshots, ShowTheFrameOfTheirTimeEvenWithoutDrawing) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, startGameScript,
                  {"--until", "1.2", "--no-draw", "--shot-at", "0.1:menu.png", "--shot-at",
                   "1.0:game.png", "--shot-at", "1e300:late.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const RgbaImage menu = readShot(folder, "menu.png");
    ASSERT_EQ(menu.width, 800);
    ASSERT_EQ(menu.height, 600);
    expectColourNear(menu.pixel(400, 300), 0, 0, 0);
    expectOpaque(menu);

    for (const char* name : {"game.png", "late.png"}) {
        SCOPED_TRACE(name);
        const RgbaImage game = readShot(folder, name);
        ASSERT_EQ(game.width, 800);
        ASSERT_EQ(game.height, 600);
        expectColourNear(game.pixel(400, 300), 128, 153, 255);
        expectOpaque(game);
    }
}

// A tool measuring at a size opens the window there, menu and game alike.
TEST(Screenshots, TheRunnersSizeHoldsFromTheFirstFrame) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, startGameScript,
                  {"--until", "1.2", "--no-draw", "--size", "1280x960", "--shot-at", "0.1:menu.png",
                   "--shot-at", "1.0:game.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"menu.png", "game.png"}) {
        SCOPED_TRACE(name);
        const RgbaImage shot = readShot(folder, name);
        EXPECT_EQ(shot.width, 1280);
        EXPECT_EQ(shot.height, 960);
    }
    expectColourNear(readShot(folder, "game.png").pixel(640, 480), 128, 153, 255);
}

// Options, screen resolution, 1024x768, back to the main menu and into the game:
// the window is made anew in that size and the shot is taken from its device.
TEST(Screenshots, FollowTheWindowIntoTheDisplayModeChosenInTheMenu) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const std::string script =
        "0.10 key tap DOWN\n"
        "0.20 key tap RETURN\n"
        "0.30 key tap DOWN\n"
        "0.40 key tap RETURN\n"
        "0.50 key tap DOWN\n"
        "0.60 key tap RETURN\n"
        "0.70 key tap ESCAPE\n"
        "0.80 key tap RETURN\n"
        "1.00 key down U\n"
        "1.00 key down NUMPAD3\n"
        "1.10 key up U\n"
        "1.10 key up NUMPAD3\n";
    const ProcessResult result = runScript(
        folder, script,
        {"--until", "1.6", "--no-draw", "--shot-at", "1.5:game.png", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.dump("end.json")["mode"].text, "game");
    const RgbaImage game = readShot(folder, "game.png");
    ASSERT_EQ(game.width, 1024);
    ASSERT_EQ(game.height, 768);
    expectColourNear(game.pixel(512, 384), 128, 153, 255);
}

}  // namespace
