#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "entities/boss_buildings.h"
#include "entities/bullet.h"
#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/hazard.h"
#include "game/world_fixture.h"

class BuildingTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        useScript("", 0.1);
        pass(300);
    }

    template <class T = Building>
    T& buildingAt(int code, const char* name, const Vector3& at) {
        auto& b = spawnAs<T>(code, name);
        b.setPosition(at);
        return b;
    }

    std::vector<Bullet*> bullets() const {
        std::vector<Bullet*> found;
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == BulletType) {
                found.push_back(static_cast<Bullet*>(e));
            }
        }
        return found;
    }
};

TEST_F(BuildingTest, TowerTargetsWithinRangeAndTurnsItsGunToAnAbsoluteHeading) {
    start(playersOnly(149, 0, 5000, 0));
    Building& tower = buildingAt(BuildingType, "BasicTower", {0, 0, 0});
    pass(6);
    tower.update(0.0f);
    ASSERT_STREQ(tower.stateName(), "Attack");
    tower.update(0.0f);
    ASSERT_EQ(bullets().size(), 1u);
    const Vector3 v = bullets()[0]->getVelocity();
    EXPECT_NEAR(v.x, 200.0f, 1e-2) << "due east";
    EXPECT_NEAR(v.z, 0.0f, 1e-2);
    Vector3 axis;
    float angle = 0;
    tower.mount(0)->getRotation().toAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 3 * std::numbers::pi_v<float> / 2, 1e-4);

    p1().setPosition({151, 0, 0});
    tower.update(0.0f);
    EXPECT_STREQ(tower.stateName(), "Search");

    Building& other = buildingAt(BuildingType, "BasicTower", {0, 0, 2});
    other.update(0.0f);
    EXPECT_STREQ(other.stateName(), "Search") << "151 away";
}

TEST_F(BuildingTest, DestroyedTowerCreditsThePlayerWhoseShotHurtItLast) {
    start(playersOnly(1000, 0, 5000, 0));
    Building& tower = buildingAt(BuildingType, "CannonTower", {0, 0, 0});
    tower.setLastAttackerId(p2().getId());
    tower.setHealth(-3);
    EXPECT_FLOAT_EQ(tower.getHealth(), 0.0f);
    tower.update(0.0f);
    EXPECT_TRUE(tower.isInactive());
    EXPECT_EQ(p2().getKills(), 1);
}

TEST_F(BuildingTest, PotshotOpensWithTurretVolleyAndBarrageInTheFirstAttackFrame) {
    start(playersOnly(0, -200, 5000, 0));
    Building& boss = buildingAt(PotshotType, "Potshot", {0, 0, 0});
    ASSERT_EQ(boss.mountCount(), 15u);
    pass(6);
    boss.update(0.0f);
    ASSERT_STREQ(boss.stateName(), "Attack");
    boss.update(0.0f);
    const auto shots = bullets();
    // Turret, six of the volley, then the six cannons the volley left
    // loaded; the shotguns have no ammunition.
    ASSERT_EQ(shots.size(), 13u);
    EXPECT_FLOAT_EQ(shots[0]->getDamage(), 25.0f);
    EXPECT_FLOAT_EQ(shots[0]->getMaxSpeed(), 100.0f);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_FLOAT_EQ(shots[i]->getDamage(), 15.0f) << i;
    }
    const Vector3 aim = shots[0]->getVelocity();
    const Vector3 toTarget = p1().getPosition() - shots[0]->getPosition();
    EXPECT_LT(angleBetween(aim, toTarget), 1e-3) << "the turret points at the target";
}

TEST_F(BuildingTest, FortressLaunchesAShipAheadAndUnlocksItsGateWhenItFalls) {
    start(playersOnly(0, -200, 5000, 0));
    auto& gate = spawnAs<Gate>(GateType, "BasicGate");
    gate.setLockCount(2);
    Building& fortress = buildingAt(FortressType, "Fortress", {0, 0, 0});
    fortress.setLinkedId(gate.getId());
    pass(11);
    fortress.update(0.0f);
    fortress.update(0.0f);
    EXPECT_EQ(bullets().size(), 1u);
    EXPECT_STREQ(fortress.stateName(), "LaunchShip");
    fortress.update(0.0f);
    EXPECT_STREQ(fortress.stateName(), "Attack");
    ASSERT_EQ(activeCount(EnemyType), 1u);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == EnemyType) {
            EXPECT_EQ(e->getPosition(), (Vector3{0, 0, -60}));
            EXPECT_EQ(e->getModelName(), "basic_ships.x");
        }
    }
    fortress.update(0.0f);
    EXPECT_STREQ(fortress.stateName(), "Attack") << "next launch after 7 s";

    fortress.setHealth(0);
    fortress.update(0.0f);
    EXPECT_TRUE(fortress.isInactive());
    EXPECT_EQ(gate.getLockCount(), 1);
}

TEST_F(BuildingTest, FortressLaunchesItsFirstShipAtOnceAndTheNextEverySevenSeconds) {
    useScript("", 1.0 / 60);  // a finer clock than the suite's
    start(playersOnly(0, -200, 5000, 0));
    Building& fortress = buildingAt(FortressType, "Fortress", {0, 0, 0});
    std::vector<double> launches;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        pass();
        fortress.update(1.0f / 60);
        if (std::string(fortress.stateName()) == "LaunchShip") {
            launches.push_back(virtualClockSeconds());
        }
    }
    ASSERT_EQ(launches.size(), 5u);
    EXPECT_LT(launches[0], 0.1) << "the timer was never started";
    for (std::size_t i = 1; i < launches.size(); ++i) {
        // The timer is read once a frame, so a launch may come a frame late.
        EXPECT_NEAR(launches[i] - launches[i - 1], 7.0 + 0.5 / 60, 0.5 / 60 + 1e-6) << i;
    }
}

TEST_F(BuildingTest, OverboardPullsHurtsRaisesWhirlpoolsAndFiresItsGun) {
    start(playersOnly(0, -100, 100, 0));
    auto& boss = buildingAt<Overboard>(OverboardType, "Overboard", {0, 0, 0});
    EXPECT_EQ(boss.getType(), FortressType);
    pass(6);
    boss.update(0.0f);
    ASSERT_STREQ(boss.stateName(), "Attack");
    p2().setHealth(1);
    boss.update(0.0f);
    EXPECT_NEAR(p1().getVelocity().z, 7.0f, 1e-5) << "pulled toward the boss";
    EXPECT_EQ(p2().getVelocity(), Vector3::ZERO) << "player 2 only while above 1";
    EXPECT_STREQ(boss.stateName(), "RaiseWhirlpool");
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_FLOAT_EQ(bullets()[0]->getDamage(), 200.0f) << "mount 1";
    boss.update(0.0f);
    ASSERT_EQ(activeCount(HazardType), 1u);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == HazardType) {
            const float r = std::hypot(e->getPosition().x, e->getPosition().z);
            EXPECT_GE(r, 99.9f);
            EXPECT_LT(r, 299.1f);
            EXPECT_TRUE(static_cast<Hazard*>(e)->isTimed());
        }
    }

    boss.collide(&p1());
    EXPECT_FLOAT_EQ(p1().getHealth(), 460.0f);
}

TEST_F(BuildingTest, OverboardLeavesTheChestOnlyForALivePlayerAfterSinking) {
    start(playersOnly(5000, 0, 6000, 0));
    enum class LastHit { Player1, Player2SunkSince, Tower };
    for (LastHit hit : {LastHit::Player1, LastHit::Player2SunkSince, LastHit::Tower}) {
        auto& gate = spawnAs<Gate>(GateType, "BasicGate");
        auto& boss = buildingAt<Overboard>(OverboardType, "Overboard", {30, 0, 40});
        boss.setLinkedId(gate.getId());
        Building& tower = buildingAt(BuildingType, "BasicTower", {9000, 0, 9000});
        const int attacker = hit == LastHit::Player1            ? p1().getId()
                             : hit == LastHit::Player2SunkSince ? p2().getId()
                                                                : tower.getId();
        boss.setLastAttackerId(attacker);
        boss.setHealth(0);
        const std::size_t chestsBefore = activeCount(TreasureChestPickupType);
        const int killsBefore = p1().getKills() + p2().getKills();
        int frames = 0;
        while (!boss.isInactive() && frames < 100) {
            boss.update(0.5f);
            ++frames;
            if (frames == 2 && hit == LastHit::Player2SunkSince) {
                p2().setHealth(0);
                p2().deactivate();
            }
        }
        const bool credited = hit == LastHit::Player1;
        EXPECT_EQ(frames, 5) << "down 15 per update to -50, then gone";
        EXPECT_EQ(gate.getLockCount(), 0);
        EXPECT_EQ(activeCount(TreasureChestPickupType) - chestsBefore, credited ? 1u : 0u);
        EXPECT_EQ(p1().getKills() + p2().getKills() - killsBefore, credited ? 1 : 0);
    }
    EXPECT_EQ(p1().getKills(), 1);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == TreasureChestPickupType) {
            EXPECT_EQ(e->getPosition(), (Vector3{30, 0, 40}));
        }
    }
}

TEST_F(BuildingTest, BossesChooseByFormBAndReturnToSearchWhenTheTargetLeaves) {
    start(playersOnly(0, -100, 0, -50));
    p1().setHealth(0);  // sunk: form B takes player 2 only because it is nearer
    auto& fortress = buildingAt(FortressType, "Fortress", {0, 0, 0});
    fortress.update(0.0f);
    EXPECT_STREQ(fortress.stateName(), "Attack");
    EXPECT_EQ(fortress.getTargetId(), p2().getId());

    p2().setPosition({0, 0, -251});
    pass(100);  // past the launch timer, which must not matter once the target is gone
    fortress.update(0.0f);
    EXPECT_STREQ(fortress.stateName(), "Search");
    EXPECT_EQ(fortress.getTargetId(), 0);
    EXPECT_EQ(activeCount(EnemyType), 0u) << "first frame launched nothing yet";
}

TEST_F(BuildingTest, TowerGunTakesTheAbsoluteHeadingOfItsTarget) {
    const struct {
        const char* name;
        Vector3 target;
        float heading;
    } cases[] = {{"west", {-100, 0, 0}, std::numbers::pi_v<float> / 2},
                 {"along -z", {0, 0, -100}, 0.0f},
                 {"along +z", {0, 0, 100}, std::numbers::pi_v<float>}};
    start(playersOnly(0, 0, 5000, 0));
    for (const auto& c : cases) {
        Building& tower = buildingAt(BuildingType, "BasicTower", Vector3::ZERO);
        p1().setPosition(c.target);
        tower.update(0.0f);
        ASSERT_STREQ(tower.stateName(), "Attack") << c.name;
        tower.update(0.0f);
        const Quaternion expected(Vector3::UNIT_Y, c.heading);
        const Quaternion got = tower.mount(0)->getRotation();
        EXPECT_NEAR(got.x, expected.x, 1e-5) << c.name;
        EXPECT_NEAR(got.y, expected.y, 1e-5) << c.name;
        EXPECT_NEAR(got.z, expected.z, 1e-5) << c.name;
        EXPECT_NEAR(got.w, expected.w, 1e-5) << c.name;
        const Vector3 gun = got.forward();
        const Vector3 toTarget = c.target * 0.01f;
        EXPECT_NEAR(gun.x, toTarget.x, 1e-5) << c.name;
        EXPECT_NEAR(gun.z, toTarget.z, 1e-5) << c.name;
        tower.deactivate();
    }
}

TEST_F(BuildingTest, TowerKeepsATargetAtExactlyItsRangeAndLosesItBeyond) {
    start(playersOnly(100, 0, 5000, 0));
    Building& tower = buildingAt(BuildingType, "BasicTower", Vector3::ZERO);
    tower.update(0.0f);
    ASSERT_STREQ(tower.stateName(), "Attack");
    p1().setPosition({150, 0, 0});
    tower.update(0.0f);
    EXPECT_STREQ(tower.stateName(), "Attack") << "150 is still in range";
    EXPECT_EQ(tower.getTargetId(), p1().getId());
    p1().setPosition({150.01f, 0, 0});
    tower.update(0.0f);
    EXPECT_STREQ(tower.stateName(), "Search");
    EXPECT_EQ(tower.getTargetId(), 0);
}

TEST_F(BuildingTest, RammingDownATowerLeavesTheKillToWhoeverShotItLast) {
    start(playersOnly(0, 0, 5000, 0));
    for (bool shotByPlayer2 : {false, true}) {
        Building& tower = buildingAt(BuildingType, "BasicTower", {20, 0, 0});
        if (shotByPlayer2) {
            tower.setLastAttackerId(p2().getId());
        }
        p1().setHasRam(true);
        for (int i = 0; i < 10 && tower.getHealth() > 0.0f; ++i) {
            p1().setStamina(100);
            p1().setVelocity({0, 0, -10});
            p1().control(BoostAction, 0);
            p1().collide(&tower);
        }
        ASSERT_FLOAT_EQ(tower.getHealth(), 0.0f);
        tower.update(0.0f);
        EXPECT_TRUE(tower.isInactive());
        EXPECT_EQ(p1().getKills(), 0) << "ramming credits nobody";
        EXPECT_EQ(p2().getKills(), shotByPlayer2 ? 1 : 0);
    }
}

TEST_F(BuildingTest, FortressCreditsThePlayerWhoseShotLastHurtIt) {
    start(playersOnly(5000, 0, -5000, 0));
    Building& fortress = buildingAt(FortressType, "Fortress", Vector3::ZERO);
    fortress.setHealth(40);
    for (Player* shooter : {&p2(), &p1()}) {
        auto& shot = spawnAs<Bullet>(BulletType, "Bullet");
        shot.setDamage(30);
        shot.setLinkedId(shooter->getId());
        shot.collide(&fortress);
    }
    ASSERT_FLOAT_EQ(fortress.getHealth(), 0.0f);
    fortress.update(0.0f);
    EXPECT_TRUE(fortress.isInactive());
    EXPECT_EQ(p1().getKills(), 1);
    EXPECT_EQ(p2().getKills(), 0);
}
