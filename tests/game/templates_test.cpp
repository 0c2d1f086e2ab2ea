#include <set>

#include "entities/boss_buildings.h"
#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/hazard.h"
#include "world_fixture.h"

using TemplatesTest = WorldFixture;

struct ShipTemplateCase {
    const char* name;
    const char* model;
    float radius;
    std::size_t mounts;
    float health;
    float speed;
    float sight;
};

class EnemyTemplateTest : public WorldFixture,
                          public ::testing::WithParamInterface<ShipTemplateCase> {};

TEST_P(EnemyTemplateTest, ValuesLandOnTheShip) {
    const ShipTemplateCase& c = GetParam();
    start(playersOnly());
    const int code = std::string(c.name) == "Incinerate" ? IncinerateType : EnemyType;
    auto& e = spawnAs<Enemy>(code, c.name);
    EXPECT_EQ(e.getModelName(), c.model);
    EXPECT_FLOAT_EQ(e.getBounds().radius, c.radius);
    EXPECT_EQ(e.mountCount(), c.mounts);
    EXPECT_FLOAT_EQ(e.getHealth(), c.health);
    EXPECT_FLOAT_EQ(e.getMaxHealth(), c.health);
    EXPECT_FLOAT_EQ(e.getMaxSpeed(), c.speed);
    EXPECT_FLOAT_EQ(e.getTurnRate(), 0.072f);
    EXPECT_FLOAT_EQ(e.getSightRangeSq(), c.sight * c.sight);
    for (std::size_t i = 0; i < e.mountCount(); ++i) {
        EXPECT_NE(e.mount(i)->getWeapon(), nullptr);
        EXPECT_TRUE(e.mount(i)->getWeapon()->isInfinite());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ships, EnemyTemplateTest,
    ::testing::Values(ShipTemplateCase{"BasicShipS", "basic_ships.x", 20, 1, 100, 54, 200},
                      ShipTemplateCase{"BasicShipB", "basic_shipb.x", 40, 1, 300, 31.5f, 200},
                      ShipTemplateCase{"CannonShipS", "cannon_ships.x", 20, 1, 150, 54, 150},
                      ShipTemplateCase{"CannonShipB", "cannon_shipb.x", 40, 1, 400, 31.5f, 200},
                      ShipTemplateCase{"FireShipA", "fire_ships.x", 20, 1, 200, 54, 200},
                      ShipTemplateCase{"FireShipB", "fire_shipb.x", 40, 1, 450, 36, 200},
                      ShipTemplateCase{"WaterShipA", "water_ships.x", 20, 2, 300, 54, 200},
                      ShipTemplateCase{"WaterShipB", "water_shipb.x", 40, 2, 550, 45, 150},
                      ShipTemplateCase{"Incinerate", "fire_boss.x", 40, 2, 4000, 36, 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplatesTest, EnemyWeaponsCarryTheirStats) {
    start(playersOnly());
    auto& big = spawnAs<Enemy>(EnemyType, "CannonShipB");
    const Weapon* w = big.mount(0)->getWeapon();
    EXPECT_EQ(w->getKind(), CannonKind);
    EXPECT_FLOAT_EQ(w->getDamage(), 30);
    EXPECT_FLOAT_EQ(w->getProjectileSpeed(), 250);
    EXPECT_EQ(w->getProjectileModel(), "Cannon_Ball.X");
    EXPECT_EQ(big.mount(0)->getOffset(), (Vector3{0, 7.712f, -24.109f}));
    auto& water = spawnAs<Enemy>(EnemyType, "WaterShipA");
    EXPECT_EQ(water.mount(1)->getOffset(), Vector3::ZERO);
    EXPECT_EQ(spawnAs<Enemy>(EnemyType, "FireShipA").mount(0)->getWeaponKind(), FlamethrowerKind);
}

struct BuildingTemplateCase {
    const char* name;
    int code;
    const char* model;
    float radius;
    std::size_t mounts;
    float health;
    float range;
    float mainDamage;
};

class BuildingTemplateTest : public WorldFixture,
                             public ::testing::WithParamInterface<BuildingTemplateCase> {};

TEST_P(BuildingTemplateTest, ValuesLandOnTheBuilding) {
    const BuildingTemplateCase& c = GetParam();
    start(playersOnly());
    auto& b = spawnAs<Building>(c.code, c.name);
    EXPECT_EQ(b.getModelName(), c.model);
    EXPECT_FLOAT_EQ(b.getBounds().radius, c.radius);
    EXPECT_EQ(b.mountCount(), c.mounts);
    EXPECT_FLOAT_EQ(b.getHealth(), c.health);
    EXPECT_FLOAT_EQ(b.getRangeSq(), c.range * c.range);
    EXPECT_FLOAT_EQ(b.mount(0)->getWeapon()->getDamage(), c.mainDamage);
}

INSTANTIATE_TEST_SUITE_P(
    Buildings, BuildingTemplateTest,
    ::testing::Values(
        BuildingTemplateCase{"BasicTower", BuildingType, "basic_tower.x", 10, 1, 200, 150, 10},
        BuildingTemplateCase{"CannonTower", BuildingType, "cannon_tower.x", 10, 1, 300, 150, 15},
        BuildingTemplateCase{"FireTower", BuildingType, "fire_tower.x", 10, 1, 300, 150, 35},
        BuildingTemplateCase{"WaterTower", BuildingType, "water_tower.x", 10, 1, 400, 150, 15},
        BuildingTemplateCase{"Fortress", FortressType, "basic_fortress.x", 110, 1, 1250, 250, 40},
        BuildingTemplateCase{"Potshot", PotshotType, "cannon_boss.x", 80, 15, 7000, 300, 15},
        BuildingTemplateCase{"Overboard", OverboardType, "water_boss.x", 80, 3, 6500, 200, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplatesTest, PotshotShotgunsStartEmptyAndNotInfinite) {
    start(playersOnly());
    auto& boss = spawnAs<Building>(PotshotType, "Potshot");
    for (std::size_t i : {6u, 8u}) {
        const Weapon* w = boss.mount(i)->getWeapon();
        EXPECT_EQ(w->getKind(), ShotgunKind);
        EXPECT_EQ(w->getAmmo(), 0);
        EXPECT_FALSE(w->isInfinite());
    }
    EXPECT_FLOAT_EQ(boss.mount(7)->getWeapon()->getProjectileSpeed(), 100);
    EXPECT_EQ(boss.mount(7)->getRotation(), Quaternion::IDENTITY);
}

TEST_F(TemplatesTest, PlayerTemplateRestoresTheShipAndItsSevenMounts) {
    start(playersOnly());
    p1().setHealth(3);
    p1().setStamina(0);
    EXPECT_EQ(p1().mountCount(), 7u);
    EXPECT_EQ(p1().specialMount()->getWeapon(), nullptr);
    EXPECT_EQ(p1().getModelName(), "Player_Shipa.X");
    EXPECT_EQ(p2().getModelName(), "Player_Shipb.X");
    EXPECT_TRUE(p1().isPersistent());
    EXPECT_FLOAT_EQ(p1().getTurnRate(), 0.292f);
    const Vector3 starboardAim = p1().mount(0)->getRotation().rotate({0, 0, -1});
    EXPECT_NEAR(starboardAim.x, 1.0f, 1e-5) << "mounts 0-2 face the ship's +X";
    const Vector3 portAim = p1().mount(3)->getRotation().rotate({0, 0, -1});
    EXPECT_NEAR(portAim.x, -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(p1().mount(0)->getWeapon()->getDamage(), 30);

    world->applyType("Player1", &p1());
    EXPECT_FLOAT_EQ(p1().getHealth(), 500);
    EXPECT_FLOAT_EQ(p1().getStamina(), 100);
    EXPECT_FLOAT_EQ(p1().getRespawnTimer(), 0);
}

TEST_F(TemplatesTest, GateTemplatesTouchOnlyTheirOwnValues) {
    start(playersOnly());
    auto& g = spawnAs<Gate>(GateType, "BasicGate");
    g.setLockCount(4);
    g.setNeedsKey(true);
    world->applyType("BasicGateOpen", &g);
    EXPECT_EQ(g.getModelName(), "basic_gate_dead.x");
    EXPECT_EQ(g.getBounds().boxMax, Vector3::ZERO);
    EXPECT_EQ(g.getLockCount(), 4);
    EXPECT_TRUE(g.getNeedsKey());
    EXPECT_FALSE(g.isPersistent());

    world->applyType("TransitionGateOpen", &g);
    EXPECT_EQ(g.getLockCount(), 0);
    EXPECT_TRUE(g.getNeedsKey()) << "left as it was";
    EXPECT_TRUE(g.isPersistent());

    world->applyType("TransitionGateH", &g);
    EXPECT_EQ(g.getBounds().boxMin, (Vector3{-13, 0, -100}));
    EXPECT_EQ(g.getLockCount(), 1);
    EXPECT_TRUE(g.getRamProof());
    EXPECT_FALSE(g.getNeedsKey());
}

TEST_F(TemplatesTest, RockDrawsOneOfThreeLooksEachTime) {
    start(playersOnly());
    std::set<std::pair<std::string, float>> looks;
    auto& rock = spawnAs<Hazard>(HazardType);
    for (int i = 0; i < 60; ++i) {
        world->applyType("Rock", &rock);
        looks.insert({rock.getModelName(), rock.getBounds().radius});
    }
    EXPECT_EQ(looks, (std::set<std::pair<std::string, float>>{
                         {"rocksa_mesh.x", 20}, {"rocksb_mesh.x", 33}, {"rocksc_mesh.x", 20}}));
}

TEST_F(TemplatesTest, UnknownNamesAndForeignClassesChangeNothing) {
    start(playersOnly());
    auto& g = spawnAs<Gate>(GateType);
    world->applyType("basicgate", &g);
    world->applyType("BasicShipS", &g);
    world->applyType("BasicGate ", &g);
    EXPECT_TRUE(g.getModelName().empty());
    EXPECT_EQ(g.getBounds().boxMax, Vector3::ZERO);
    auto& crate = spawnAs<StaticEntity>(AmmoPickupType, "Random");
    EXPECT_EQ(crate.getModelName(), "random_crate.x");
    EXPECT_EQ(crate.getBounds().boxMax, (Vector3{7.5f, 0, 7.5f}));
    EXPECT_FLOAT_EQ(crate.getBounds().radius, 0);
}
