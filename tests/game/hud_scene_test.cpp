// What the HUD is told of the world: what lies under its halves, the way to
// the exit and the guards of the gates still shut. The eye looks straight
// down from 1000 units up, so the sea's (x, z) lands on the screen's
// (400 + x, 300 + z), and what stands higher a little further out.
#include "game/hud_scene.h"

#include "entities/building.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "game/world_fixture.h"

namespace {

constexpr float view[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 1000, 1};
constexpr float projection[16] = {2.5f, 0, 0, 0, 0, 1000 / 300.0f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
// The HUD's halves: player 1's on the left, player 2's on the right.
constexpr ScreenRect halves[2] = {{20, 20, 220, 330}, {580, 20, 780, 330}};

// The players sit in the middle of the screen, clear of both halves.
class HudSceneTest : public WorldFixture {
  protected:
    HudScene scene() const {
        return hudSceneOf(*world, ScreenProjection(view, projection, 800, 600), halves);
    }
    // A fresh world on the stage.
    void begin(const std::string& more) {
        if (world) {
            world->teardown();
            world.reset();
        }
        start(playersOnly(-20, 0, 20, 0) + more);
    }
};

TEST_F(HudSceneTest, TheProjectionPutsTheWorldWhereTheEyeSeesIt) {
    const ScreenProjection screen(view, projection, 800, 600);
    const std::optional<ScreenPoint> p = screen.project({-300, 0, -150});
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 100, 1e-3);
    EXPECT_NEAR(p->y, 150, 1e-3);
    EXPECT_FALSE(screen.project({0, 1500, 0}).has_value()) << "behind the eye";
}

TEST_F(HudSceneTest, WhatLiesUnderAHalfCoversThatHalfAlone) {
    const struct {
        const char* what;
        std::string stage;
        bool left;
        bool right;
    } cases[] = {
        {"nothing", "", false, false},
        {"a crate", "[Pickups]\nHealth -300 -150 0\n\n", true, false},
        {"a ship", "[Enemies]\nBasicShipS 300 -150 0 0 none 0\n\n", false, true},
        {"an island", "[Islands]\nisland11.x 0 -250 -260 -290 260 -210 0\n\n", true, true},
        {"a gate", "[Gates]\n1 BasicGate 300 -100 0 1 0 0\n\n", false, true},
        {"a whirlpool, which one sails through", "[Environment]\nWhirlpool -300 -150 0\n\n", false,
         false},
        {"a crate below the halves", "[Pickups]\nHealth -300 100 0\n\n", false, false},
    };
    for (const auto& c : cases) {
        begin(c.stage);
        const HudScene s = scene();
        EXPECT_EQ(s.covered[0], c.left) << c.what;
        EXPECT_EQ(s.covered[1], c.right) << c.what;
    }
}

TEST_F(HudSceneTest, TheArrowPointsTheWayToTheExitOrTheChest) {
    const struct {
        const char* what;
        std::string stage;
        bool onScreen;
        ScreenPoint at;  // on the screen, or the bearing
    } cases[] = {
        {"an exit in view", "[Transitions]\n-50 -150 50 -50 0 stage2.map\n\n", true, {400, 200}},
        {"an exit off to the left",
         "[Transitions]\n-1050 -50 -950 50 0 stage2.map\n\n",
         false,
         {-1, 0}},
        {"an exit ahead and to the right",
         "[Transitions]\n950 -1050 1050 -950 0 stage2.map\n\n",
         false,
         {0.7071f, -0.7071f}},
        {"no exit but the chest, before the boss that left it",
         "[Pickups]\nTreasureChest 0 250 0\n\n[Bosses]\nOverboard 0 -250 0 0\n\n",
         true,
         {400, 550}},
        {"no exit but the boss", "[Bosses]\nOverboard 0 -250 0 0\n\n", true, {400, 50}},
    };
    for (const auto& c : cases) {
        begin(c.stage);
        const HudScene s = scene();
        ASSERT_TRUE(s.hasExit) << c.what;
        EXPECT_EQ(s.exitOnScreen, c.onScreen) << c.what;
        const ScreenPoint p = c.onScreen ? s.exit : s.exitBearing;
        EXPECT_NEAR(p.x, c.at.x, 1e-2) << c.what;
        EXPECT_NEAR(p.y, c.at.y, 1e-2) << c.what;
    }
    begin("");
    EXPECT_FALSE(scene().hasExit) << "nowhere to go";
}

TEST_F(HudSceneTest, EachGuardOfAGateStillShutIsMarked) {
    begin(
        "[Gates]\n1 BasicGate 0 -200 0 1 1 0\n2 BasicGate 0 200 0 1 1 0\n\n"
        "[Enemies]\nBasicShipS -300 -100 0 1 none 0\nBasicShipS 300 -100 0 2 none 0\n"
        "BasicShipS 200 100 0 0 none 0\n\n"
        "[Bosses]\nFortress -200 150 0 1\n\n");
    const HudScene before = scene();
    ASSERT_EQ(before.guardCount, 3) << "two ships and the fortress; the third ship guards nothing";
    // Over the guard, above its masts: a little further from the screen's
    // centre than the ship's waterline.
    EXPECT_NEAR(before.guards[0].x, 100, 25);
    EXPECT_LT(before.guards[0].x, 100);
    EXPECT_NEAR(before.guards[0].y, 200, 10);

    // Gate 2 opens with its guard's fall; a sinking guard no longer floats.
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == GateType && e->getPosition().z > 0) {
            static_cast<Gate*>(e)->setLockCount(0);
        }
        if (e->getType() == EnemyType && e->getPosition().x < 0) {
            static_cast<DynamicEntity*>(e)->setHealth(0);
        }
    }
    const HudScene after = scene();
    ASSERT_EQ(after.guardCount, 1);
    // The fortress of the gate still shut, standing tall: further out still.
    EXPECT_GT(after.guards[0].x, 140);
    EXPECT_LT(after.guards[0].x, 400 - 200);
}

}  // namespace
