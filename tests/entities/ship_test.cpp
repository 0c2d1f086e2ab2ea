#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "entities/building.h"
#include "entities/bullet.h"
#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/pickups.h"
#include "entities/weapon.h"
#include "game/world_fixture.h"

using ShipTest = WorldFixture;

TEST_F(ShipTest, HeldRudderGrowsThenSettlesJustBelowHalf) {
    start(playersOnly());
    p1().control(RudderAction, 5.025f);
    EXPECT_FLOAT_EQ(p1().getRudder(), 0.005025f);
    p1().update(1.0f / 60);
    EXPECT_FLOAT_EQ(p1().getRudder(), 0.005025f * 0.99f);
    for (int i = 0; i < 2000; ++i) {
        p1().control(RudderAction, 5.025f);
        p1().update(1.0f / 60);
    }
    EXPECT_LT(p1().getRudder(), 0.5f);
    EXPECT_GT(p1().getRudder(), 0.49f);
    p1().setRudder(0.5f);
    p1().control(RudderAction, 5.025f);
    EXPECT_FLOAT_EQ(p1().getRudder(), 0.5f) << "no increment at |rudder| >= 0.5";
}

TEST_F(ShipTest, FullRudderAtTopSpeedYawsByTheTurnRateHalved) {
    start(playersOnly());
    p1().setRudder(0.5f / 0.99f);  // 0.5 after this frame's damping
    p1().setVelocity({0, 0, -75.0f / 0.9f});
    p1().update(1.0f / 60);
    const Vector3 f = p1().getOrientation().forward();
    EXPECT_NEAR(std::atan2(-f.x, -f.z), -0.146f, 1e-4) << "clockwise seen from above";
    const Vector3 right = p1().getOrientation().right();
    EXPECT_LT(right.y, 0.0f) << "a positive rudder lowers the right side";
    EXPECT_NEAR(angleBetween(Vector3::UNIT_Y, p1().getOrientation().up()), 0.5f, 1e-3);
}

// Hours of sailing as a player does, one ship boosting: every frame's turn
// multiplies the orientation, and one that drifts from unit length tilts the
// bow, so the thrust drives the ship under the sea (-3 after ten minutes).
TEST_F(ShipTest, HoursOfSailingKeepTheShipsOnTheSurfaceWithUnitOrientations) {
    start(playersOnly());
    std::minstd_rand helm(7);
    constexpr int framesPerHour = 60 * 60 * 60;
    float rudder = 0;
    for (int frame = 0; frame < 2 * framesPerHour; ++frame) {
        // Left, right or straight on, changed every one and a half seconds.
        if (frame % 90 == 0) {
            rudder = 5.025f * float(int(helm() % 3) - 1);
        }
        for (Player* p : {&p1(), &p2()}) {
            p->control(ThrustAction, 5.025f);
            p->control(RudderAction, rudder);
        }
        p2().setStamina(100);
        p2().control(BoostAction, 0);
        p1().update(1.0f / 60);
        p2().update(1.0f / 60);
        if ((frame + 1) % (framesPerHour / 6) == 0) {
            for (Player* p : {&p1(), &p2()}) {
                SCOPED_TRACE("player " + std::to_string(p == &p1() ? 1 : 2) + " after " +
                             std::to_string((frame + 1) / 3600) + " minutes");
                ASSERT_EQ(p->getPosition().y, 0.0f);
                ASSERT_NEAR(p->getOrientation().length(), 1.0f, 1e-5f);
            }
        }
    }
}

TEST_F(ShipTest, ThrustAddsTheSquaredAmountAlongTheBow) {
    start(playersOnly());
    p1().control(ThrustAction, 5.025f);
    EXPECT_NEAR(p1().getVelocity().z, -25.250625f, 1e-4);
    EXPECT_FALSE(p1().isRamming());
}

TEST_F(ShipTest, BoostNeedsOneStaminaAndSomeSpeed) {
    start(playersOnly());
    const struct {
        float stamina;
        float speed;
        bool boosts;
    } cases[] = {{0.99f, 50, false}, {1.0f, 0.5f, false}, {1.0f, 0.51f, true}};
    for (const auto& c : cases) {
        p1().setStamina(c.stamina);
        p1().setVelocity({0, 0, -c.speed});
        p1().setMaxSpeed(75);
        p1().control(BoostAction, 0);
        EXPECT_EQ(p1().isRamming(), c.boosts) << c.stamina << " " << c.speed;
        EXPECT_FLOAT_EQ(p1().getStamina(), c.boosts ? c.stamina - 0.25f : c.stamina);
        EXPECT_FLOAT_EQ(p1().getMaxSpeed(), c.boosts ? 170.0f : 75.0f);
    }
    p1().setVelocity({0, 0, -400});
    p1().update(1.0f);
    EXPECT_FLOAT_EQ(p1().getVelocity().length(), 170.0f) << "boost speed for this frame's move";
    EXPECT_FLOAT_EQ(p1().getMaxSpeed(), 75.0f);
    EXPECT_NEAR(p1().getStamina(), 0.78f, 1e-5);
    p1().control(ThrustAction, 5.025f);
    EXPECT_FALSE(p1().isRamming()) << "every control call clears ramming";
}

TEST_F(ShipTest, SunkPlayerGoesDownComesBackAfterTenSecondsAndKeepsItsKit) {
    start(playersOnly(0, 0, 100, 0));
    p1().setHasKey(true);
    p1().setKills(3);
    p1().setHealth(0);
    p1().setStamina(20);
    int frames = 0;
    while (!p1().isInactive() && frames < 1000) {
        world->update(0.125f);
        ++frames;
    }
    EXPECT_EQ(frames, 25) << "deactivated by the first update at or below -30";
    EXPECT_EQ(world->findEntity(p1().getId()), nullptr);
    EXPECT_FALSE(p2().isInactive());

    frames = 0;
    while (p1().isInactive() && frames < 1000) {
        world->update(0.125f);
        ++frames;
    }
    EXPECT_EQ(frames, 81) << "back once the timer has passed 10 s, not at 10";
    EXPECT_FLOAT_EQ(p1().getPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(p1().getHealth(), 500.0f);
    EXPECT_NEAR(p1().getStamina(), 100.0f, 0.001f);
    EXPECT_TRUE(p1().getHasKey());
    EXPECT_EQ(p1().getKills(), 3);
    EXPECT_EQ(world->findEntity(p1().getId()), &p1());
}

TEST_F(ShipTest, BothPlayersSunkRestartTogetherAtTheStartPoints) {
    start("[Players]\n10 20 1.5\n30 40 0\n\n");
    for (Player* p : {&p1(), &p2()}) {
        p->setPosition({500, -40, 500});
        p->setHealth(0);
        p->setStamina(3);
        p->deactivate();
    }
    world->update(0.1f);
    EXPECT_FALSE(p1().isInactive());
    EXPECT_FALSE(p2().isInactive());
    EXPECT_EQ(world->findEntity(p2().getId()), &p2());
    EXPECT_FLOAT_EQ(p1().getHealth(), 500.0f);
    EXPECT_NEAR(p2().getStamina(), 100.0f, 0.001f);
    EXPECT_NEAR(p1().getPosition().x, 10.0f, 1e-3);
    EXPECT_NEAR(p1().getPosition().z, 20.0f, 1e-3);
    EXPECT_NEAR(p1().getOrientation().y, std::sin(0.75f), 1e-3);
    EXPECT_FLOAT_EQ(p1().getRespawnTimer(), 0.0f);
}

struct DropCase {
    const char* drop;
    int crateCode;  // 0: nothing
    const char* ship = "BasicShipS";
};

class CrateDropTest : public WorldFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CrateDropTest, SunkEnemyLeavesItsCrateAtTheSurface) {
    start(playersOnly(0, 0, 100, 0));
    const std::string ship = GetParam().ship;
    auto& enemy = spawnAs<Enemy>(ship == "Incinerate" ? IncinerateType : EnemyType, ship.c_str());
    enemy.setDropType(GetParam().drop);
    enemy.setLastAttackerId(p2().getId());
    enemy.setPosition({300, -30, 400});
    enemy.setHealth(0);
    enemy.update(0.1f);
    EXPECT_TRUE(enemy.isInactive());
    EXPECT_EQ(p2().getKills(), 1) << "kill credit";
    const int code = GetParam().crateCode;
    std::size_t crates = 0;
    for (int c = KeyPickupType; c <= RamPickupType; ++c) {
        crates += activeCount(c);
    }
    EXPECT_EQ(crates, code == 0 ? 0u : 1u);
    if (code != 0) {
        ASSERT_EQ(activeCount(code), 1u);
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == code) {
                EXPECT_EQ(e->getPosition(), (Vector3{300, 0, 400}));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, CrateDropTest,
    ::testing::Values(DropCase{"Health", HealthPickupType}, DropCase{"Stamina", StaminaPickupType},
                      DropCase{"Ammo", AmmoPickupType},
                      DropCase{"TreasureChest", TreasureChestPickupType}, DropCase{"none", 0},
                      DropCase{"", 0}, DropCase{"Gold", 0},
                      // Pickups a stage may place but a ship never leaves.
                      DropCase{"Key", 0}, DropCase{"Ram", 0}, DropCase{"Random", 0},
                      DropCase{"Health", 0, "Incinerate"}, DropCase{"Stamina", 0, "Incinerate"},
                      DropCase{"Ammo", 0, "Incinerate"},
                      DropCase{"TreasureChest", 0, "Incinerate"}));

TEST_F(ShipTest, RandomDropLeavesACrateAboutHalfTheTime) {
    start(playersOnly());
    world->random().reseed(7);
    int dropped = 0;
    for (int i = 0; i < 200; ++i) {
        auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
        enemy.setDropType("Health");
        enemy.setRandomDrop(true);
        enemy.setPosition({0, -31, 0});
        enemy.setHealth(0);
        enemy.update(0.1f);
        dropped += static_cast<int>(activeCount(HealthPickupType));
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == HealthPickupType) {
                e->deactivate();
                break;
            }
        }
    }
    EXPECT_GT(dropped, 60);
    EXPECT_LT(dropped, 140);
}

TEST_F(ShipTest, SinkingGuardTakesALockOffItsGateEveryFrame) {
    start(playersOnly());
    auto& gate = spawnAs<Gate>(GateType, "BasicGate");
    gate.setLockCount(3);
    auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
    enemy.setLinkedId(gate.getId());
    enemy.setHealth(0);
    enemy.update(0.1f);
    EXPECT_EQ(gate.getLockCount(), 2);
    enemy.update(0.1f);
    enemy.update(0.1f);
    enemy.update(0.1f);
    EXPECT_EQ(gate.getLockCount(), 0) << "never below zero";
}

TEST_F(ShipTest, RammingWithTheRamHurtsWhatItHitsAndBouncesBack) {
    start(playersOnly(0, 0, 300, 0));
    auto& tower = spawnAs<Building>(BuildingType, "BasicTower");
    tower.setPosition({10, 0, 0});
    auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
    enemy.setPosition({0, 0, 10});

    p1().collide(&tower);
    EXPECT_FLOAT_EQ(tower.getHealth(), 200) << "no ram, no damage";
    p1().setHasRam(true);
    p1().setVelocity({0, 0, -10});
    p1().control(BoostAction, 0);
    ASSERT_TRUE(p1().isRamming());
    p1().collide(&tower);
    EXPECT_FLOAT_EQ(tower.getHealth(), 150);
    EXPECT_EQ(p1().getVelocity(), (Vector3{-100, 0, 0}));
    p1().collide(&enemy);
    EXPECT_FLOAT_EQ(enemy.getHealth(), 70);
    EXPECT_EQ(p1().getVelocity(), (Vector3{0, 0, -100}));

    enemy.setPosition(p1().getPosition());
    p1().collide(&enemy);
    EXPECT_EQ(p1().getVelocity(), (Vector3{0, 0, -100})) << "same point: velocity kept";
}

TEST_F(ShipTest, ShipAtRestBanksToItsRudderWithoutTurning) {
    start(playersOnly());
    for (float rudder : {0.3f, -0.3f}) {
        p1().setOrientation(Quaternion::IDENTITY);
        p1().setVelocity(Vector3::ZERO);
        p1().setRudder(rudder);
        p1().update(1.0f / 60);
        const Quaternion q = p1().getOrientation();
        EXPECT_NEAR(q.forward().x, 0.0f, 1e-5) << rudder;
        EXPECT_NEAR(q.forward().z, -1.0f, 1e-5) << rudder;
        EXPECT_NEAR(angleBetween(Vector3::UNIT_Y, q.up()), std::fabs(rudder) * 0.99f, 1e-4)
            << rudder;
        EXPECT_EQ((q.right().y < 0.0f), (rudder > 0.0f))
            << "a positive rudder lowers the right side";
    }
}

TEST_F(ShipTest, FireGroupsFireTheirOwnMountsInOrderAndOnlyWhileAfloat) {
    useScript("", 0.1);
    start(playersOnly(0, 0, 5000, 0));
    ASSERT_EQ(p1().mountCount(), 7u);
    const struct {
        int group;
        float health;
        std::vector<int> mounts;
    } cases[] = {{StarboardGroup, 500, {0, 1, 2}},
                 {PortGroup, 500, {3, 4, 5}},
                 {SpecialGroup, 500, {6}},
                 {3, 500, {}},
                 {-1, 500, {}},
                 {StarboardGroup, 0, {}},
                 {SpecialGroup, 0, {}}};
    for (const auto& c : cases) {
        // Each mount's shots carry its index as their damage.
        for (std::size_t i = 0; i < 7; ++i) {
            p1().mount(i)->setWeapon(std::make_unique<Cannon>(
                world.get(), true, static_cast<float>(i), 100, 1, "Cannon_Ball.X"));
        }
        pass(6);
        p1().setHealth(c.health);
        p1().fire(c.group);
        std::vector<int> fired;
        std::vector<StaticEntity*> shots;
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == BulletType) {
                fired.push_back(static_cast<int>(static_cast<Bullet*>(e)->getDamage()));
                shots.push_back(e);
            }
        }
        EXPECT_EQ(fired, c.mounts) << "group " << c.group << " health " << c.health;
        for (StaticEntity* shot : shots) {
            shot->deactivate();
        }
    }
}
