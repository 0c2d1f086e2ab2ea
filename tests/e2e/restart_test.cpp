#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// Player 1 sails onto a whirlpool north of its start, player 2 starts on one;
// the whirlpools wear both down to nothing at about the same time.
constexpr const char* whirlpoolStage =
    "[Offset]\n0 0\n\n"
    "[Environment]\nWhirlpool 0 -50 0\nWhirlpool 100 0 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n";

TEST(Restart, BothPlayersSunkRestartAtTheStageStartPoints) {
    GameFolder folder;
    folder.write("World/stage1.map", whirlpoolStage);
    const std::string script = std::string(startGameScript) +
                               "0.70 key down W\n"
                               "1.70 key up W\n";
    const ProcessResult result =
        runScript(folder, script,
                  {"--until", "14.5", "--no-draw", "--dump-at", "5:worn.json", "--dump-at",
                   "11:sinking.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue worn = folder.dump("worn.json");
    const Vec3 onWhirlpool = vec3(worn["players"][0]["position"]);
    EXPECT_LT(onWhirlpool.z, -10.0) << "player 1 left its start point";
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(worn["players"][i]["health"].number, 300);
    }

    const JsonValue sinking = folder.dump("sinking.json");
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        EXPECT_EQ(sinking["players"][i]["health"].number, 0);
        EXPECT_LT(vec3(sinking["players"][i]["position"]).y, 0.0);
    }

    const JsonValue end = folder.dump("end.json");
    const double startX[] = {0.0, 100.0};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        const JsonValue& player = end["players"][i];
        EXPECT_TRUE(player["active"].boolean);
        EXPECT_EQ(player["respawnTimer"].number, 0);
        const Vec3 at = vec3(player["position"]);
        EXPECT_NEAR(at.x, startX[i], 1e-3);
        EXPECT_NEAR(at.y, 0.0, 1e-3);
        EXPECT_NEAR(at.z, 0.0, 1e-3);
        EXPECT_GT(player["health"].number, 300);
    }
    EXPECT_EQ(end["players"][0]["health"].number, 500) << "clear of its whirlpool now";
}

}  // namespace
