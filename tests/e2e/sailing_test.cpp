#include <gtest/gtest.h>

#include "scenario.h"

namespace {

TEST(Sailing, ThrustSailsForwardAndTheRudderTurnsTheShip) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const std::string script = std::string(startGameScript) +
                               "1.00 key down W\n"
                               "3.00 key down A\n"
                               "5.00 key up A\n"
                               "5.00 key up W\n";
    const ProcessResult result = runScript(folder, script,
                                           {"--until", "5.0", "--no-draw", "--dump-at",
                                            "2.95:straight.json", "--dump", "turned.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue straight = folder.dump("straight.json");
    const JsonValue& sailing = straight["players"][0];
    const Vec3 at = vec3(sailing["position"]);
    EXPECT_LT(at.z, -80.0) << "two seconds of thrust along -z";
    EXPECT_NEAR(at.x, 0.0, 1e-3);
    EXPECT_NEAR(at.y, 0.0, 1e-3);
    const double speed = length(vec3(sailing["velocity"]));
    EXPECT_GT(speed, 60.0);
    EXPECT_LE(speed, 75.001) << "the speed limit";
    EXPECT_EQ(sailing["rudder"].number, 0);
    const JsonValue& idle = straight["players"][1];
    EXPECT_NEAR(vec3(idle["position"]).x, 100.0, 1e-3);
    EXPECT_NEAR(vec3(idle["position"]).z, 0.0, 1e-3);

    const JsonValue turned = folder.dump("turned.json");
    const JsonValue& turning = turned["players"][0];
    EXPECT_GT(turning["rudder"].number, 0.3);
    EXPECT_LT(turning["rudder"].number, 0.5);
    // A positive rudder yaws clockwise from above: forward swings from -z toward +x.
    const Vec3 forward = forwardOf(turning["orientation"]);
    EXPECT_GT(forward.x, 0.3);
    EXPECT_GT(vec3(turning["position"]).x, at.x + 10.0);
}

}  // namespace
