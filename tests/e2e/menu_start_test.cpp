#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// The same way through the menu by controllers: pad 0's A chooses, then each
// pad's A gets its player ready.
constexpr const char* padsStartGameScript =
    "0.05 pad 0 connect\n"
    "0.05 pad 1 connect\n"
    "0.20 pad 0 button A down\n"
    "0.30 pad 0 button A up\n"
    "0.50 pad 0 button A down\n"
    "0.50 pad 1 button A down\n"
    "0.60 pad 0 button A up\n"
    "0.60 pad 1 button A up\n";

class MenuStart : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuStart, ChoosingStartThenBothPlayersReadyStartsStageOne) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, GetParam(),
                  {"--until", "1.0", "--no-draw", "--dump-at", "0.1:main.json", "--dump-at",
                   "0.4:start.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue main = folder.dump("main.json");
    EXPECT_EQ(main["mode"].text, "menu");
    EXPECT_EQ(main["menu"]["screen"].text, "Main");
    EXPECT_EQ(main["menu"]["selected"].number, 0);
    EXPECT_TRUE(main["stage"].isNull());
    EXPECT_EQ(main["players"].size(), 0u);

    const JsonValue start = folder.dump("start.json");
    EXPECT_EQ(start["mode"].text, "menu");
    EXPECT_EQ(start["menu"]["screen"].text, "StartGame");
    EXPECT_FALSE(start["menu"]["player1Ready"].boolean);
    EXPECT_FALSE(start["menu"]["player2Ready"].boolean);

    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["mode"].text, "game");
    EXPECT_TRUE(end["menu"]["player1Ready"].boolean);
    EXPECT_TRUE(end["menu"]["player2Ready"].boolean);
    EXPECT_EQ(end["stage"].text, "stage1.map");
    EXPECT_FALSE(end["quitRequested"].boolean);
    EXPECT_FALSE(end["won"].boolean);
    EXPECT_FALSE(end["console"]["visible"].boolean);
    ASSERT_EQ(end["players"].size(), 2u);
    const double startX[] = {0.0, 100.0};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        const JsonValue& player = end["players"][i];
        EXPECT_TRUE(player["active"].boolean);
        EXPECT_EQ(player["health"].number, 500);
        EXPECT_NEAR(vec3(player["position"]).x, startX[i], 1e-3);
        EXPECT_NEAR(vec3(player["position"]).z, 0.0, 1e-3);
        // Six broadside cannons and the empty special-weapon mount.
        ASSERT_EQ(player["mounts"].size(), 7u);
        for (std::size_t m = 0; m < 6; ++m) {
            EXPECT_EQ(player["mounts"][m]["kind"].number, 1);
        }
        EXPECT_EQ(player["mounts"][6]["kind"].number, 0);
    }
    EXPECT_NE(end["players"][0]["id"].number, end["players"][1]["id"].number);
    EXPECT_GE(end["clock"].number, 1.0);
    EXPECT_LT(end["clock"].number, 1.1);
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndPads, MenuStart,
                         ::testing::Values(startGameScript, padsStartGameScript));

}  // namespace
