#include <gtest/gtest.h>

#include "scenario.h"

namespace {

TEST(RunOptions, StepSetsThePassLengthAndTheRunEndsASecondAfterTheLastEvent) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    // No key is pressed, so no wait for a release moves the clock.
    const ProcessResult result =
        runScript(folder, "0.50 pad 0 connect\n", {"--step", "0.1", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["pass"].number, 15);
    EXPECT_NEAR(end["clock"].number, 1.5, 1e-9);
    EXPECT_EQ(end["mode"].text, "menu");
}

// Eight crates that are each health, stamina or ammunition by the C library's
// random numbers.
std::vector<int> randomCrateTypes(unsigned seed) {
    GameFolder folder;
    std::string stage = "[Offset]\n0 0\n\n[Pickups]\n";
    for (int i = 0; i < 8; ++i) {
        stage += "Random " + std::to_string(i * 40) + " -300 0\n";
    }
    folder.write("World/stage1.map", stage + "\n[Players]\n0 0 0\n100 0 0\n\n");
    const ProcessResult result = runScript(
        folder, startGameScript,
        {"--until", "0.8", "--no-draw", "--seed", std::to_string(seed), "--dump", "end.json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const JsonValue end = folder.dump("end.json");
    std::vector<int> types;
    for (const JsonValue& entity : end["entities"].items) {
        if (entity["modelName"].text == "random_crate.x") {
            types.push_back(static_cast<int>(entity["type"].number));
        }
    }
    return types;
}

TEST(RunOptions, SeedPicksTheRandomNumbersTheGameSees) {
    const std::vector<int> first = randomCrateTypes(1);
    ASSERT_EQ(first.size(), 8u);
    for (const int type : first) {
        EXPECT_TRUE(type == 5 || type == 6 || type == 7) << type;
    }
    EXPECT_EQ(randomCrateTypes(1), first);
    EXPECT_NE(randomCrateTypes(2), first);
}

}  // namespace
