#include <cmath>

#include "entities/bullet.h"
#include "entities/enemy.h"
#include "entities/hazard.h"
#include "game/world_fixture.h"

// The clock moves 0.1 s per pass, so weapons and boss timers can be stepped.
class EnemyTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        useScript("", 0.1);
        // Long enough that the boss timers, never started, read as expired.
        pass(300);
    }

    Enemy& enemyAt(const char* name, const Vector3& at) {
        auto& e =
            spawnAs<Enemy>(name == std::string("Incinerate") ? IncinerateType : EnemyType, name);
        e.setPosition(at);
        return e;
    }
};

TEST_F(EnemyTest, NoticesAPlayerStrictlyInsideItsSightRange) {
    start(playersOnly(0, -199, 0, 5000));
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    e.update(0.0f);
    EXPECT_STREQ(e.stateName(), "Attack");
    EXPECT_EQ(e.getTargetId(), p1().getId());

    Enemy& blind = enemyAt("BasicShipS", {0, 0, 1});  // exactly 200 from player 1
    blind.update(0.0f);
    EXPECT_STREQ(blind.stateName(), "Search");
}

TEST_F(EnemyTest, TargetStraightAheadIsFiredAtAndSteersLeft) {
    start(playersOnly(0, -100, 0, 5000));
    // On the aim line: level with the muzzle.
    p1().setPosition({0, 6.103f, -100});
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    pass(6);  // the cannon has reloaded since its construction
    e.update(0.0f);
    ASSERT_STREQ(e.stateName(), "Attack");
    e.setVelocity(Vector3::ZERO);
    e.update(0.0f);
    EXPECT_EQ(activeCount(BulletType), 1u);
    EXPECT_NEAR(e.getRudder(), -0.005f * 0.99f, 1e-7);
    EXPECT_NEAR(e.getVelocity().z, -54.0f * 0.9f, 1e-3) << "thrust capped at max speed";
}

TEST_F(EnemyTest, TargetJustClockwiseIsNotFiredAtAndSteersRight) {
    start(playersOnly(0, 0, 0, 5000));
    p1().setPosition({0.5f, 6.103f, -21.177f});  // 10 ahead of the muzzle, slightly right
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    pass(6);
    e.update(0.0f);
    e.setVelocity(Vector3::ZERO);
    e.update(0.0f);
    EXPECT_EQ(activeCount(BulletType), 0u) << "the angle is just below a full turn";
    EXPECT_NEAR(e.getRudder(), 0.005f * 0.99f, 1e-4);

    Enemy& g = enemyAt("BasicShipS", {1000, 0, 0});
    p2().setPosition({1000 + 50.0f, 6.103f, -11.177f});  // square to the right
    pass(6);
    g.update(0.0f);
    g.setVelocity(Vector3::ZERO);
    g.update(0.0f);
    EXPECT_EQ(activeCount(BulletType), 0u) << "no shot at a target to the side";
    EXPECT_NEAR(g.getRudder(), (3 * 3.1415927f / 2 - 3.1415927f) / 628.3185622465289 * 0.99, 1e-5);
    EXPECT_GT(g.getRudder(), 0.0f);
    EXPECT_NEAR(g.getVelocity().length(), 50.0f * 0.9f, 0.1f) << "thrust is the distance";
}

TEST_F(EnemyTest, LosesATargetThatLeavesSightOrPlay) {
    start(playersOnly(0, -50, 0, 5000));
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    e.update(0.0f);
    ASSERT_STREQ(e.stateName(), "Attack");
    p1().deactivate();
    e.update(0.0f);
    EXPECT_STREQ(e.stateName(), "Search");
    EXPECT_EQ(e.getTargetId(), 0);
}

TEST_F(EnemyTest, BouncesOffShipsAndBuildingsButNotShots) {
    start(playersOnly(0, 0, 0, 5000));
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    p1().setPosition({0, 0, 10});
    e.collide(&p1());
    EXPECT_EQ(e.getVelocity(), (Vector3{0, 0, -100}));
    auto& shot = spawnAs<StaticEntity>(BulletType, "Bullet");
    shot.setPosition({10, 0, 0});
    e.collide(&shot);
    EXPECT_EQ(e.getVelocity(), (Vector3{0, 0, -100}));
}

TEST_F(EnemyTest, BossShipLaunchesAFireShipOnItsFirstAttackFrameThenOilEveryFiveSeconds) {
    start(playersOnly(0, -200, 0, 5000));
    Enemy& boss = enemyAt("Incinerate", {0, 0, 0});
    boss.update(0.0f);
    ASSERT_STREQ(boss.stateName(), "Attack");
    boss.update(0.0f);
    EXPECT_STREQ(boss.stateName(), "LaunchFireShip") << "it wins over the oil patch";
    boss.setVelocity(Vector3::ZERO);
    boss.update(0.0f);
    EXPECT_STREQ(boss.stateName(), "Attack");
    ASSERT_EQ(activeCount(EnemyType), 1u);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == EnemyType) {
            EXPECT_EQ(e->getModelName(), "fire_ships.x");
            EXPECT_NEAR(e->getPosition().z, -60.0f, 1e-3) << "60 ahead of the bow";
            EXPECT_STREQ(static_cast<Enemy*>(e)->stateName(), "Search");
        }
    }
    EXPECT_EQ(activeCount(HazardType), 0u);

    pass(51);
    boss.setPosition({0, 0, 0});
    boss.setOrientation(Quaternion::IDENTITY);
    boss.update(0.0f);
    EXPECT_STREQ(boss.stateName(), "DropOil");
    boss.update(0.0f);
    ASSERT_EQ(activeCount(HazardType), 1u);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == HazardType) {
            EXPECT_EQ(e->getModelName(), "oil_mesh.x");
            EXPECT_NEAR(e->getPosition().z, 60.0f, 1e-2) << "60 behind the stern";
            EXPECT_TRUE(static_cast<Hazard*>(e)->isTimed());
            EXPECT_FLOAT_EQ(static_cast<Hazard*>(e)->getLifetime(), 10.0f);
        }
    }
}

TEST_F(EnemyTest, SinkingEnemyKeepsItsStateButNeitherSteersNorFires) {
    start(playersOnly(0, -100, 0, 5000));
    p1().setPosition({0, 6.103f, -100});  // on the aim line
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    pass(6);
    e.update(0.0f);
    ASSERT_STREQ(e.stateName(), "Attack");
    e.setHealth(0);
    e.update(0.1f);
    EXPECT_STREQ(e.stateName(), "Attack");
    EXPECT_EQ(e.getTargetId(), p1().getId());
    EXPECT_EQ(e.getRudder(), 0.0f);
    EXPECT_EQ(activeCount(BulletType), 0u);
    EXPECT_NEAR(e.getPosition().y, -1.0f, 1e-6) << "it only sinks";
}

TEST_F(EnemyTest, EnemyFromThePoolStartsAfreshButKeepsItsDropType) {
    start(playersOnly(0, -50, 0, 5000));
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    e.setDropType("Ammo");
    e.setRandomDrop(true);
    e.setLastAttackerId(p2().getId());
    e.update(0.0f);
    ASSERT_STREQ(e.stateName(), "Attack");
    e.deactivate();

    auto& again = spawnAs<Enemy>(EnemyType);
    ASSERT_EQ(&again, &e);
    EXPECT_STREQ(again.stateName(), "Search");
    EXPECT_EQ(again.getTargetId(), 0);
    EXPECT_EQ(again.getSightRangeSq(), 0.0f);
    EXPECT_FALSE(again.getRandomDrop());
    EXPECT_EQ(again.mountCount(), 0u);
    EXPECT_EQ(again.getLastAttackerId(), 0);
    EXPECT_EQ(again.getDropType(), "Ammo");
    again.update(0.0f);
    EXPECT_STREQ(again.stateName(), "Search") << "blind until a template gives it sight";
}

TEST_F(EnemyTest, BouncesOffBuildingsAndShipsOnly) {
    start(playersOnly(0, 0, 0, 5000));
    const struct {
        int code;
        const char* templateName;
        bool bounces;
    } cases[] = {{BuildingType, "BasicTower", true},   {FortressType, "Fortress", true},
                 {PotshotType, "Potshot", true},       {OverboardType, "Overboard", true},
                 {PlayerType, nullptr, true},          {EnemyType, "BasicShipB", true},
                 {IncinerateType, "Incinerate", true}, {KeyPickupType, "Key", false},
                 {GateType, "BasicGate", false},       {ObstacleType, nullptr, false},
                 {HazardType, "Rock", false},          {TransitionType, nullptr, false},
                 {BulletType, "Bullet", false},        {SceneryType, nullptr, false}};
    Enemy& e = enemyAt("BasicShipS", {0, 0, 0});
    for (const auto& c : cases) {
        StaticEntity& other =
            c.code == PlayerType ? p1() : spawnAs<StaticEntity>(c.code, c.templateName);
        other.setPosition({10, 0, 0});
        e.setVelocity({1, 2, 3});
        e.collide(&other);
        const Vector3 expected = c.bounces ? Vector3{-100, 0, 0} : Vector3{1, 2, 3};
        EXPECT_EQ(e.getVelocity(), expected) << c.code;
    }
}
