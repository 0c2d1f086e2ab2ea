#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

std::string timeAfter(double clock) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", clock + 1e-6);
    return text;
}

bool isMenuBlack(const RgbaImage& shot) {
    const std::uint8_t* p = shot.pixel(400, 300);
    return p[0] <= 2 && p[1] <= 2 && p[2] <= 2;
}

// A pass draws, then updates: the frame of the pass whose update starts the
// game still shows the menu, and the game's sky comes a pass later. The runner
// drives the application's own pass, so this holds for the game as played.
TEST(PassOrder, ThePassThatStartsTheGameStillDrawsTheMenu) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    // Dumps every half step find the last menu pass and the first game pass.
    std::vector<std::string> args = {"--until", "1.2", "--no-draw"};
    for (int k = 0; k < 120; ++k) {
        args.push_back("--dump-at");
        args.push_back(std::to_string(0.2 + k / 120.0) + ":d" + std::to_string(k) + ".json");
    }
    ProcessResult result = runScript(folder, startGameScript, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    double lastMenuClock = -1.0;
    double firstGameClock = -1.0;
    for (int k = 0; k < 120 && firstGameClock < 0.0; ++k) {
        const JsonValue dump = folder.dump("d" + std::to_string(k) + ".json");
        (dump["mode"].text == "menu" ? lastMenuClock : firstGameClock) = dump["clock"].number;
    }
    ASSERT_GT(lastMenuClock, 0.0);
    ASSERT_GT(firstGameClock, lastMenuClock);

    // Each shot is of the first pass that starts after the time it names.
    const std::string starting = timeAfter(lastMenuClock);
    result = runScript(
        folder, startGameScript,
        {"--until", "1.2", "--no-draw", "--shot-at", starting + ":starting.png", "--dump-at",
         starting + ":starting.json", "--shot-at", timeAfter(firstGameClock) + ":next.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.dump("starting.json")["mode"].text, "game");
    EXPECT_TRUE(isMenuBlack(readShot(folder, "starting.png")))
        << "the pass that started the game drew the game";
    EXPECT_FALSE(isMenuBlack(readShot(folder, "next.png"))) << "the game is never drawn";
}

}  // namespace
