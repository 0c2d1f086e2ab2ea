#include <cmath>

#include "debug/debug_console.h"
#include "world_fixture.h"

using WorldFrameTest = WorldFixture;

TEST_F(WorldFrameTest, KeysSteerBothPlayersAndPadsReplaceThem) {
    useScript(
        "0 key down W\n0 key down UP\n0 key down A\n"
        "0 pad 1 connect\n0 pad 1 lx -32768\n");
    start(playersOnly(0, 0, 100, 0));
    frame();
    EXPECT_NEAR(p1().getVelocity().z, -25.250625f * 0.9f, 1e-3) << "W thrusts player 1";
    EXPECT_NEAR(p1().getRudder(), 0.005025f * 0.99f, 1e-6);
    EXPECT_EQ(p2().getVelocity(), Vector3::ZERO) << "a connected pad replaces UP";
    EXPECT_NEAR(p2().getRudder(), 32768.0 / 6521.0 * 0.001 * 0.99, 1e-6) << "stick left";
}

TEST_F(WorldFrameTest, PadDeadZoneTriggerAndButtons) {
    useScript("0 pad 0 connect\n0 pad 0 lx 6521\n0 pad 0 lt 1\n0 pad 0 button Y down\n");
    start(playersOnly(0, 0, 100, 0));
    frame();
    EXPECT_FLOAT_EQ(p1().getRudder(), 0.0f) << "inside the dead zone";
    EXPECT_LT(p1().getVelocity().z, 0.0f) << "any trigger pull thrusts";
    EXPECT_TRUE(p1().isRamming()) << "boost after thrust";
}

TEST_F(WorldFrameTest, EscapeQuitsUnlessTheConsoleHasTheKeyboard) {
    useScript("0 key down ESCAPE\n");
    start(playersOnly());
    world->console()->toggle();
    frame();
    EXPECT_FALSE(world->isQuitRequested());
    world->console()->toggle();
    frame();
    EXPECT_TRUE(world->isQuitRequested());
}

TEST_F(WorldFrameTest, PadStartQuits) {
    useScript("0 pad 1 connect\n0 pad 1 button START down\n");
    start(playersOnly());
    frame();
    EXPECT_TRUE(world->isQuitRequested());
}

// The frame the key went down in ends once it is up: until then the world
// stands still, but every frame returns, so the picture goes on.
TEST_F(WorldFrameTest, HeldConsoleKeyHoldsTheWorldWithoutBlockingThenToggles) {
    useScript("0 key down OEM_3\n0 key down W\n0.5 key up OEM_3\n");
    start(playersOnly());
    const Vector3 before = p1().getPosition();
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_LT(virtualClockSeconds(), 0.5) << "a frame waited for the release";
    EXPECT_FALSE(world->console()->isVisible());
    EXPECT_EQ(p1().getPosition(), before) << "the world moved while the key was held";
    for (int i = 0; i < 100 && virtualClockSeconds() < 0.5; ++i) {
        frame();
    }
    EXPECT_TRUE(world->console()->isVisible());
    EXPECT_NEAR(p1().getVelocity().z, -25.250625f * 0.9f, 1e-3)
        << "one frame's thrust and damping, however long the key was held";
    EXPECT_NE(p1().getPosition(), before);
}

TEST_F(WorldFrameTest, AConsoleKeyPressedAndReleasedBetweenTwoFramesToggles) {
    useScript("0.105 key down OEM_3\n0.11 key up OEM_3\n0.305 key down OEM_3\n0.31 key up OEM_3\n");
    start(playersOnly());
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    EXPECT_FALSE(world->console()->isVisible());
    frame();  // both the press and the release came after the last one
    frame();
    EXPECT_TRUE(world->console()->isVisible());
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_TRUE(world->console()->isVisible()) << "one toggle per press";
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_FALSE(world->console()->isVisible());
}

TEST_F(WorldFrameTest, LeashPutsDistantShipsExactly400ApartAroundTheirMidpoint) {
    start(playersOnly(0, 0, 300, 400));
    p1().setHealth(0);  // sinking ships are leashed too
    world->update(0.0f);
    const Vector3 d = p2().getPosition() - p1().getPosition();
    EXPECT_NEAR(d.length(), 400.0f, 1e-2);
    const Vector3 mid = (p1().getPosition() + p2().getPosition()) * 0.5f;
    EXPECT_NEAR(mid.x, 150.0f, 1e-3);
    EXPECT_NEAR(mid.z, 200.0f, 1e-3);
    EXPECT_NEAR(d.x / d.z, 300.0f / 400.0f, 1e-4);
}

TEST_F(WorldFrameTest, LeashWorksOnTheSeaSoASinkingShipPullsNoOneUnder) {
    start(playersOnly(0, 0, 300, 400));
    p2().setHealth(0);
    p2().setPosition({300, -30, 400});
    world->update(0.0f);
    EXPECT_FLOAT_EQ(p1().getPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(p2().getPosition().y, -30.0f);
    const Vector3 d = p2().getPosition() - p1().getPosition();
    EXPECT_NEAR(std::hypot(d.x, d.z), 400.0f, 1e-2);
}

TEST_F(WorldFrameTest, OnlyPlayerTwoSunkWaitsWithoutControls) {
    useScript("0 key down UP\n0 key down W\n");
    start(playersOnly(0, 0, 100, 0));
    p2().setHealth(0);
    p2().setPosition({100, -31, 0});
    p2().deactivate();
    frame(0.1f);
    EXPECT_TRUE(p2().isInactive());
    EXPECT_EQ(p2().getVelocity(), Vector3::ZERO);
    EXPECT_FLOAT_EQ(p2().getRespawnTimer(), 0.1f);
    EXPECT_LT(p1().getVelocity().z, 0.0f);
}

TEST_F(WorldFrameTest, CameraFollowsThePlayersEveryFrame) {
    start(playersOnly(0, 0, 0, 100));
    world->update(0.0f);
    EXPECT_NEAR(world->camera().getPosition().x, 250.0f, 1e-3);
    EXPECT_NEAR(world->camera().getPosition().z, -50.0f, 1e-3);
    EXPECT_NEAR(world->camera().getPosition().y, 300.0f, 1e-3);
}

// Paused, nothing in the world moves, however long, and only the end of the
// game and the pause key itself are heard.
TEST_F(WorldFrameTest, ThePauseKeyStopsTheWorldUntilPressedAgain) {
    useScript(
        "0 key down W\n0.105 key tap P\n0.15 key down ESCAPE\n0.25 key up ESCAPE\n"
        "0.30 key tap P\n");
    start(playersOnly());
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    EXPECT_FALSE(world->isPaused());
    frame();
    ASSERT_TRUE(world->isPaused());
    const Vector3 where = p1().getPosition();
    const std::int64_t when = world->clock().now();
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    EXPECT_EQ(p1().getPosition(), where);
    EXPECT_EQ(world->clock().now(), when) << "paused time is not the world's";
    EXPECT_TRUE(world->isQuitRequested()) << "Escape ends a paused game too";
}

TEST_F(WorldFrameTest, APadsBackPausesAndTheConsoleKeepsItsP) {
    useScript("0 pad 1 connect\n0.05 pad 1 button BACK down\n0.5 pad 1 button BACK up\n");
    start(playersOnly());
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_TRUE(world->isPaused());
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_TRUE(world->isPaused()) << "one press, however long it is held";
    leaveScriptedMode();
    useScript("0 key tap P\n");
    world->console()->toggle();
    frame();
    frame();
    EXPECT_TRUE(world->isPaused()) << "P was typed into the console";
}
