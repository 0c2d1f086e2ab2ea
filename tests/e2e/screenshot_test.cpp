#include <gtest/gtest.h>

#include <cstdlib>

#include "png_reader.h"
#include "scenario.h"

namespace {

RgbaImage readShot(const GameFolder& folder, const std::string& name) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(readScreenshotPng(folder.read(name), image, error)) << name << ": " << error;
    return image;
}

void expectColourNear(const std::uint8_t* pixel, int r, int g, int b) {
    EXPECT_LE(std::abs(pixel[0] - r), 2) << "red " << int(pixel[0]);
    EXPECT_LE(std::abs(pixel[1] - g), 2) << "green " << int(pixel[1]);
    EXPECT_LE(std::abs(pixel[2] - b), 2) << "blue " << int(pixel[2]);
}

// Without textures the menu's pictures are transparent over its black clear;
// the game clears to sky blue, and with no models the middle shows only sky.
TEST(Screenshots, ShowTheFrameOfTheirTimeEvenWithoutDrawing) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result = runScript(
        folder, startGameScript,
        {"--until", "1.2", "--no-draw", "--shot-at", "0.1:menu.png", "--shot-at", "1.0:game.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const RgbaImage menu = readShot(folder, "menu.png");
    ASSERT_EQ(menu.width, 800);
    ASSERT_EQ(menu.height, 600);
    expectColourNear(menu.pixel(400, 300), 0, 0, 0);

    const RgbaImage game = readShot(folder, "game.png");
    ASSERT_EQ(game.width, 800);
    ASSERT_EQ(game.height, 600);
    expectColourNear(game.pixel(400, 300), 128, 153, 255);
}

}  // namespace
