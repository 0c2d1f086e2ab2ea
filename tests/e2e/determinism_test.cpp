#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// Hunting enemies, random crates and rocks: the AI, the projectiles and the C
// library's random numbers all take part.
constexpr const char* busyStage =
    "[Offset]\n0 0\n\n"
    "[Enemies]\nBasicShipS 150 -100 0 0 Health 1\nBasicShipB -100 -150 0 0 Ammo 1\n\n"
    "[Pickups]\nRandom 0 -200 0\nRandom 50 -200 0\n\n"
    "[Environment]\nRock 300 -300 0\nRock -300 -300 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n";

constexpr const char* busyScript =
    "1.00 key down W\n"
    "1.50 key tap T\n"
    "2.00 key down A\n"
    "2.20 key tap Y\n"
    "2.80 key up A\n"
    "3.00 key down UP\n"
    "3.10 key tap NUMPAD1\n"
    "4.00 key up W\n"
    "4.50 key up UP\n";

struct Outputs {
    std::string middle;
    std::string end;
};

Outputs runBusyGame(const std::vector<std::string>& extra) {
    GameFolder folder;
    folder.write("World/stage1.map", busyStage);
    std::vector<std::string> args = {"--until",         "6",      "--seed",  "3", "--dump-at",
                                     "2.5:middle.json", "--dump", "end.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProcessResult result = runScript(folder, std::string(startGameScript) + busyScript, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return {folder.read("middle.json"), folder.read("end.json")};
}

TEST(Determinism, OneScriptTwiceGivesByteIdenticalDumps) {
    const Outputs first = runBusyGame({});
    const Outputs second = runBusyGame({});
    ASSERT_FALSE(first.end.empty());
    EXPECT_EQ(first.middle, second.middle);
    EXPECT_EQ(first.end, second.end);

    // Drawing must not change the game.
    const Outputs undrawn = runBusyGame({"--no-draw"});
    EXPECT_EQ(first.middle, undrawn.middle);
    EXPECT_EQ(first.end, undrawn.end);
}

}  // namespace
