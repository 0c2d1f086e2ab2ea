#include <gtest/gtest.h>

#include "scenario.h"

namespace {

TEST(Controller, PadConnectedMidGameTakesOverItsPlayersKeyboard) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const std::string script = std::string(startGameScript) +
                               "1.00 key down W\n"
                               "2.00 key down UP\n"
                               "2.00 pad 0 connect\n"
                               "3.00 pad 0 lt 255\n"
                               "3.00 pad 0 lx -32768\n"
                               "5.00 pad 0 lt 0\n"
                               "5.00 key up W\n"
                               "5.00 key up UP\n";
    const ProcessResult result =
        runScript(folder, script,
                  {"--until", "5.0", "--no-draw", "--dump-at", "1.95:keys.json", "--dump-at",
                   "2.95:idle.json", "--dump", "pad.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue keys = folder.dump("keys.json");
    EXPECT_GT(length(vec3(keys["players"][0]["velocity"])), 60.0) << "W thrusts";

    const JsonValue idle = folder.dump("idle.json");
    EXPECT_LT(length(vec3(idle["players"][0]["velocity"])), 1.0)
        << "W still held, but the pad has player 1 now";
    EXPECT_GT(length(vec3(idle["players"][1]["velocity"])), 60.0)
        << "player 2 has no pad and keeps its keys";

    const JsonValue pad = folder.dump("pad.json");
    const JsonValue& player = pad["players"][0];
    EXPECT_GT(length(vec3(player["velocity"])), 60.0) << "the left trigger thrusts";
    EXPECT_GT(player["rudder"].number, 0.3) << "the stick pushed left turns like A";
}

}  // namespace
