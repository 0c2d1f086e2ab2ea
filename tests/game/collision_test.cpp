#include <cmath>
#include <memory>

#include "entities/enemy.h"
#include "entities/hazard.h"
#include "game/collision_pass.h"
#include "world_fixture.h"

namespace {

// A bare shape for the two contact tests.
class Shape : public StaticEntity {
  public:
    explicit Shape(GameWorld* world) : StaticEntity(world) { activate(); }
    void update(float) override {}
    void collide(StaticEntity*) override {}
};

}  // namespace

class CollisionTest : public WorldFixture {
  protected:
    std::unique_ptr<Shape> shape(float x, float z, float r) {
        auto s = std::make_unique<Shape>(world.get());
        s->setPosition({x, 0, z});
        s->setRadius(r);
        return s;
    }
};

TEST_F(CollisionTest, CirclesTouchOnlyWhenStrictlyCloserThanTheirRadii) {
    start(playersOnly());
    const struct {
        float x;
        bool touches;
    } cases[] = {{29.99f, true}, {30.0f, false}, {-29.99f, true}};
    for (const auto& c : cases) {
        auto a = shape(0, 0, 10);
        auto b = shape(c.x, 0, 20);
        EXPECT_EQ(circlesTouch(*a, *b), c.touches) << c.x;
        b->deactivate();
        EXPECT_FALSE(circlesTouch(*a, *b));
    }
    auto high = shape(0, 0, 1);
    high->setPosition({0, 500, 0});
    EXPECT_TRUE(circlesTouch(*high, *shape(0, 0, 1))) << "heights are ignored";
}

TEST_F(CollisionTest, BoxTestTouchesAtExactlyTheRadiusAndPushesTheCircleOut) {
    start(playersOnly());
    auto box = shape(100, 0, 0);
    box->setBox({-10, 0, -10}, {10, 0, 10});

    auto edge = shape(115, 0, 5);  // exactly 5 from the east side
    EXPECT_TRUE(circleTouchesBox(*edge, *box));
    EXPECT_EQ(edge->getPosition(), (Vector3{115, 0, 0}));

    auto corner = shape(113, 14, 10);  // (3, 4) from the north-east corner
    corner->setPosition({113, 7, 14});
    EXPECT_TRUE(circleTouchesBox(*corner, *box));
    EXPECT_NEAR(corner->getPosition().x, 116, 1e-4);
    EXPECT_NEAR(corner->getPosition().z, 18, 1e-4);
    EXPECT_FLOAT_EQ(corner->getPosition().y, 7) << "height kept";

    EXPECT_FALSE(circleTouchesBox(*shape(120, 0, 5), *box));
}

TEST_F(CollisionTest, CentreInsideABoxLeavesThroughTheNearestSide) {
    start(playersOnly());
    auto island = shape(0, 0, 0);
    island->setBox({-50, 0, -20}, {50, 0, 20});
    auto ship = shape(10, 15, 20);  // the +z side is 5 away
    EXPECT_TRUE(circleTouchesBox(*ship, *island));
    EXPECT_EQ(ship->getPosition(), (Vector3{10, 0, 40}));

    // An open gate has a zero box: a ship on its very point is pushed off it.
    auto openGate = shape(0, 0, 0);
    auto onIt = shape(0, 0, 20);
    EXPECT_TRUE(circleTouchesBox(*onIt, *openGate));
    const Vector3 p = onIt->getPosition();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(std::hypot(p.x, p.z), 20.0f);
}

TEST_F(CollisionTest, CrateTouchedByBothPlayersGoesToTheFirstInThePool) {
    start(playersOnly(0, 0, 10, 0));
    StaticEntity& crate = spawnAs<StaticEntity>(StaminaPickupType, "Stamina");
    crate.setPosition({5, 0, 0});
    p1().setStamina(10);
    p2().setStamina(10);
    world->runCollisions();
    EXPECT_TRUE(crate.isInactive());
    EXPECT_FLOAT_EQ(p1().getStamina(), 100);
    EXPECT_FLOAT_EQ(p2().getStamina(), 10);
}

TEST_F(CollisionTest, OverlappingPlayersEachBounceOnceFromTheirOwnTurn) {
    start(playersOnly(0, 0, 30, 0));
    world->runCollisions();
    EXPECT_EQ(p1().getVelocity(), (Vector3{-100, 0, 0}));
    EXPECT_EQ(p2().getVelocity(), (Vector3{100, 0, 0}));
}

TEST_F(CollisionTest, SinkingPlayerMeetsOnlyHazardsAndLand) {
    start(playersOnly(0, 0, 300, 0));
    p1().setHealth(0);
    p1().setVelocity({10, 0, 0});
    auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
    enemy.setPosition({10, 0, 0});
    StaticEntity& crate = spawnAs<StaticEntity>(HealthPickupType, "Health");
    auto& whirlpool = spawnAs<Hazard>(HazardType, "Whirlpool");
    auto& shot = spawnAs<StaticEntity>(BulletType, "Bullet");
    shot.setLinkedId(enemy.getId());
    world->runCollisions();
    EXPECT_FALSE(crate.isInactive());
    EXPECT_FALSE(shot.isInactive());
    EXPECT_FALSE(whirlpool.isInactive());
    EXPECT_NEAR(p1().getVelocity().x, 4.0f, 1e-5) << "slowed by the whirlpool";
    EXPECT_EQ(enemy.getVelocity(), Vector3::ZERO) << "no bounce off a sinking player";
    EXPECT_EQ(enemy.getPosition(), (Vector3{20, 0, 0})) << "pushed off the hazard's point";
}

TEST_F(CollisionTest, HealthIsReadForEveryPairSoAShipSunkEarlierInThePassIsSkipped) {
    start(playersOnly(0, 0, 300, 0));
    StaticEntity& boss = spawnAs<StaticEntity>(OverboardType, "Overboard");
    boss.setPosition({50, 0, 0});
    StaticEntity& crate = spawnAs<StaticEntity>(HealthPickupType, "Health");
    crate.setPosition({5, 0, 0});
    p1().setHealth(30);
    world->runCollisions();
    EXPECT_FLOAT_EQ(p1().getHealth(), 0.0f) << "the boss's contact sank it";
    EXPECT_FALSE(crate.isInactive()) << "so the crate after the boss is not collected";
}

TEST_F(CollisionTest, PushIsComputedInItsOwnOrderOfOperations) {
    start(playersOnly());
    auto box = shape(0, 0, 0);
    box->setBox({0, 0, 0}, {10, 0, 10});
    // (0.25, 0.75) off the corner: scaling by (r - dist) / dist first would
    // round z differently.
    auto ship = shape(10.25f, 10.75f, 10);
    ASSERT_TRUE(circleTouchesBox(*ship, *box));
    const float dist = std::sqrt(0.25f * 0.25f + 0.75f * 0.75f);
    EXPECT_EQ(ship->getPosition().x, 10.25f + (10 - dist) * 0.25f / dist);
    EXPECT_EQ(ship->getPosition().z, 10.75f + (10 - dist) * 0.75f / dist);
}

TEST_F(CollisionTest, BossInsideAnIslandIsPushedOutInTheFirstPass) {
    start("[Islands]\nisland01.x 0 0 -50 -50 50 50 0\n\n[Bosses]\nPotshot 40 5 0 0\n\n" +
          playersOnly(500, 500, 600, 500));
    StaticEntity& boss = *world->pool(PoolKind::PickupsAndBosses).at(0);
    ASSERT_EQ(boss.getType(), PotshotType);
    world->runCollisions();
    EXPECT_EQ(boss.getPosition(), (Vector3{50 + 80, 0, 5})) << "out through the near east side";
}

// The loader takes an island whose box corners come the other way round in
// order, so the island still stops a ship sailing at it: the order is held
// by what the collision pass does with it, not only by the warning.
TEST_F(CollisionTest, AnIslandWrittenWithItsCornersBackwardsStopsAShip) {
    start(playersOnly(0, 400, 200, 600) + "[Islands]\nisland01.x 0 0 160 200 -160 -200 0\n\n");
    constexpr float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 300; ++frame) {
        p1().control(ThrustAction, 5.025f);
        world->update(dt);
        const Vector3& at = p1().getPosition();
        ASSERT_FALSE(std::fabs(at.x) < 160 && std::fabs(at.z) < 200)
            << "in the island at " << at.x << ", " << at.z << " after " << frame << " frames";
    }
    EXPECT_GT(p1().getPosition().z, 200.0f) << "held off its south shore";
}
