#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "entities/building.h"
#include "entities/bullet.h"
#include "entities/enemy.h"
#include "entities/weapon.h"
#include "game/world_fixture.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Heading about +Y of a velocity, 0 along -z, positive counter-clockwise.
float headingOf(const Vector3& v) {
    return std::atan2(-v.x, -v.z);
}

}  // namespace

class WeaponTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        useScript("", 0.1);
        start(playersOnly());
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

    void fire(Weapon& w, int owner = 42) {
        w.fire({1, 2, 3}, Vector3::ZERO, Quaternion::IDENTITY, owner);
    }
};

TEST_F(WeaponTest, CannonReloadsForHalfASecondFromConstruction) {
    Cannon cannon(world.get(), true, 30, 250, 0.8f, "Cannon_Ball.X");
    fire(cannon);
    EXPECT_EQ(bullets().size(), 0u) << "reloading since construction";
    pass(6);
    fire(cannon);
    EXPECT_EQ(bullets().size(), 1u);
    pass(3);
    fire(cannon);
    EXPECT_EQ(bullets().size(), 1u) << "0.3 s later";
    pass(3);
    fire(cannon);
    ASSERT_EQ(bullets().size(), 2u) << "0.6 s later";

    Bullet& ball = *bullets()[0];
    EXPECT_EQ(ball.getPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(ball.getVelocity(), (Vector3{0, 0, -250}));
    EXPECT_FLOAT_EQ(ball.getDamage(), 30);
    EXPECT_FLOAT_EQ(ball.getMaxSpeed(), 250);
    EXPECT_FLOAT_EQ(ball.getLifetime(), 0.8f);
    EXPECT_EQ(ball.getLinkedId(), 42);
    EXPECT_EQ(ball.getModelName(), "Cannon_Ball.X");
    EXPECT_FLOAT_EQ(ball.getBounds().radius, 2.0f);
}

TEST_F(WeaponTest, LimitedCannonSpendsAmmunitionAndStopsAtZero) {
    Cannon cannon(world.get(), false, 135, 250, 1, "flaming_cannon.X");
    pass(6);
    fire(cannon);
    EXPECT_EQ(bullets().size(), 0u) << "no ammunition";
    cannon.setAmmo(1);
    fire(cannon);
    EXPECT_EQ(cannon.getAmmo(), 0);
    pass(6);
    fire(cannon);
    EXPECT_EQ(bullets().size(), 1u);
}

TEST_F(WeaponTest, ShotgunFansFivePelletsOverAQuarterTurn) {
    Shotgun shotgun(world.get());
    pass(6);
    fire(shotgun);
    EXPECT_TRUE(bullets().empty()) << "a shotgun starts empty";
    shotgun.setAmmo(2);
    fire(shotgun);
    EXPECT_EQ(shotgun.getAmmo(), 1);
    const auto pellets = bullets();
    ASSERT_EQ(pellets.size(), 5u);
    const float expected[] = {-pi / 8, -pi / 16, 0, pi / 16, pi / 8};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(headingOf(pellets[i]->getVelocity()), expected[i], 1e-5) << i;
        EXPECT_NEAR(pellets[i]->getVelocity().length(), 350, 1e-3);
        EXPECT_FLOAT_EQ(pellets[i]->getDamage(), 25);
    }
}

TEST_F(WeaponTest, FlamethrowerFiresEveryCallWithElevenSpreadSteps) {
    Flamethrower flames(world.get(), false);
    flames.setAmmo(400);
    std::set<int> steps;
    for (int i = 0; i < 400; ++i) {
        fire(flames);
    }
    EXPECT_EQ(flames.getAmmo(), 0);
    const auto shots = bullets();
    ASSERT_EQ(shots.size(), 400u);
    for (Bullet* b : shots) {
        const float step = headingOf(b->getVelocity()) / 0.03141593f;
        EXPECT_NEAR(step, std::round(step), 1e-3);
        steps.insert(static_cast<int>(std::round(step)));
        EXPECT_EQ(b->getOrientation(), Quaternion::IDENTITY) << "the unspread aim";
    }
    EXPECT_EQ(steps, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
    fire(flames);
    EXPECT_EQ(bullets().size(), 400u) << "empty";
}

TEST_F(WeaponTest, BulletExpiresOnTheUpdatePastItsLifetimeAfterMovingOnIt) {
    Cannon cannon(world.get(), true, 10, 100, 0.8f, "Cannon_Ball.X");
    pass(6);
    fire(cannon);
    Bullet& ball = *bullets().at(0);
    for (int i = 0; i < 3; ++i) {
        ball.update(0.25f);
    }
    EXPECT_FALSE(ball.isInactive());
    ball.update(0.25f);
    EXPECT_TRUE(ball.isInactive());
    EXPECT_FLOAT_EQ(ball.getPosition().z, 3 - 100);
}

struct HitCase {
    const char* name;
    const char* shooter;  // template name, or a player
    int targetCode;
    const char* target;
    float damage;
    float expectedLoss;  // 0: passes through
};

class BulletHitTest : public WeaponTest, public ::testing::WithParamInterface<HitCase> {
  protected:
    StaticEntity& make(int code, const char* name) {
        if (code == PlayerType) {
            return std::string(name) == "Player1" ? p1() : p2();
        }
        return spawnAs<StaticEntity>(code, name);
    }

    static int spawnCodeOf(const std::string& name) {
        if (name.starts_with("Player")) {
            return PlayerType;
        }
        if (name.ends_with("Tower")) {
            return BuildingType;
        }
        const std::pair<const char*, int> bosses[] = {{"Fortress", FortressType},
                                                      {"Potshot", PotshotType},
                                                      {"Overboard", OverboardType},
                                                      {"Incinerate", IncinerateType}};
        for (const auto& [boss, code] : bosses) {
            if (name == boss) {
                return code;
            }
        }
        return EnemyType;
    }

    static float healthOf(StaticEntity& e) {
        if (isBuildingType(e.getType())) {
            return static_cast<Building&>(e).getHealth();
        }
        return static_cast<DynamicEntity&>(e).getHealth();
    }
};

TEST_P(BulletHitTest, TheShooterAndTargetDecideWhetherTheHitCounts) {
    const HitCase& c = GetParam();
    StaticEntity& shooter = make(spawnCodeOf(c.shooter), c.shooter);
    StaticEntity& target = make(c.targetCode, c.target);
    const float before = healthOf(target);

    auto& b = spawnAs<Bullet>(BulletType, "Bullet");
    b.setDamage(c.damage);
    b.setLinkedId(shooter.getId());
    b.collide(&target);

    EXPECT_FLOAT_EQ(before - healthOf(target), c.expectedLoss);
    EXPECT_EQ(b.isInactive(), c.expectedLoss > 0) << "consumed exactly when it counts";
    if (c.expectedLoss > 0 && c.targetCode != PlayerType) {
        const int credited = isBuildingType(target.getType())
                                 ? static_cast<Building&>(target).getLastAttackerId()
                                 : static_cast<Ship&>(target).getLastAttackerId();
        EXPECT_EQ(credited, shooter.getId());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletHitTest,
    ::testing::Values(HitCase{"PlayerCannonOnPlayer", "Player1", PlayerType, "Player2", 30, 15},
                      HitCase{"PlayerFlameOnPlayer", "Player1", PlayerType, "Player2", 2, 1},
                      HitCase{"EnemyOnPlayer", "BasicShipS", PlayerType, "Player1", 10, 10},
                      HitCase{"PlayerOnEnemy", "Player1", EnemyType, "BasicShipB", 30, 30},
                      HitCase{"EnemyOnEnemy", "BasicShipS", EnemyType, "BasicShipB", 10, 0},
                      HitCase{"EnemyOnTower", "BasicShipS", BuildingType, "BasicTower", 10, 0},
                      HitCase{"TowerOnEnemy", "BasicTower", EnemyType, "BasicShipB", 10, 0},
                      HitCase{"TowerOnPlayer", "BasicTower", PlayerType, "Player1", 10, 10},
                      HitCase{"PotshotOnEnemy", "Potshot", EnemyType, "BasicShipB", 15, 15},
                      HitCase{"FortressOnEnemy", "Fortress", EnemyType, "BasicShipB", 15, 0},
                      HitCase{"OverboardOnEnemy", "Overboard", EnemyType, "BasicShipB", 15, 0},
                      HitCase{"BossShipOnEnemy", "Incinerate", EnemyType, "BasicShipB", 2, 0},
                      HitCase{"BossShipOnTower", "Incinerate", BuildingType, "BasicTower", 2, 2},
                      HitCase{"PlayerOnTower", "Player2", BuildingType, "BasicTower", 30, 30},
                      HitCase{"EnemyOnBossShip", "BasicShipS", IncinerateType, "Incinerate", 10, 0},
                      HitCase{"PlayerOnBossShip", "Player1", IncinerateType, "Incinerate", 30, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, ShotsPassTheirOwnCarrierAndShotsOfTheDeadPassAllButLand) {
    auto& b = spawnAs<Bullet>(BulletType, "Bullet");
    b.setDamage(10);
    b.setLinkedId(p1().getId());
    b.collide(&p1());
    EXPECT_FALSE(b.isInactive());
    EXPECT_FLOAT_EQ(p1().getHealth(), 500);

    auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
    b.setLinkedId(enemy.getId());
    enemy.deactivate();
    b.collide(&p2());
    EXPECT_FALSE(b.isInactive());
    EXPECT_FLOAT_EQ(p2().getHealth(), 500);
    b.collide(&spawnAs<StaticEntity>(ObstacleType));
    EXPECT_TRUE(b.isInactive());
}

// A live shooter's shot, so only the target's kind decides.
TEST_F(WeaponTest, ShotsFlyOverWaterThingsAndStopAtWallsAndLand) {
    const struct {
        int code;
        const char* templateName;
        bool consumed;
    } cases[] = {{SceneryType, nullptr, false}, {HazardType, "CoralReef", false},
                 {HazardType, "Rock", false},   {TransitionType, nullptr, false},
                 {GateType, "BasicGate", true}, {ObstacleType, nullptr, true}};
    for (const auto& c : cases) {
        auto& b = spawnAs<Bullet>(BulletType, "Bullet");
        b.setDamage(30);
        b.setLinkedId(p1().getId());
        b.collide(&spawnAs<StaticEntity>(c.code, c.templateName));
        EXPECT_EQ(b.isInactive(), c.consumed)
            << c.code << " " << (c.templateName ? c.templateName : "");
        b.deactivate();
    }
}
