#include <ostream>
#include <set>
#include <string>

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

    // Ramming, then sunk and waiting to respawn.
    p1().setVelocity({10, 0, 0});
    p1().setStamina(50);
    p1().control(BoostAction, 1);
    ASSERT_TRUE(p1().isRamming());
    p1().deactivate();
    p1().update(2.0f);
    ASSERT_GT(p1().getRespawnTimer(), 0);
    p1().setHealth(3);

    world->applyType("Player1", &p1());
    EXPECT_FLOAT_EQ(p1().getHealth(), 500);
    EXPECT_FLOAT_EQ(p1().getStamina(), 100);
    EXPECT_FLOAT_EQ(p1().getRespawnTimer(), 0);
    EXPECT_FALSE(p1().isRamming());
}

TEST_F(TemplatesTest, GateTemplatesTouchOnlyTheirOwnValues) {
    start(playersOnly());
    auto& g = spawnAs<Gate>(GateType, "BasicGate");
    g.setLockCount(4);
    g.setNeedsKey(true);
    g.setRamProof(true);
    world->applyType("BasicGateOpen", &g);
    EXPECT_EQ(g.getModelName(), "basic_gate_dead.x");
    EXPECT_EQ(g.getBounds().boxMax, Vector3::ZERO);
    EXPECT_EQ(g.getLockCount(), 4);
    EXPECT_TRUE(g.getNeedsKey());
    EXPECT_TRUE(g.getRamProof());
    EXPECT_FALSE(g.isPersistent());

    auto& exit = spawnAs<Gate>(GateType, "TransitionGate");
    exit.setPersistent(false);
    exit.setLockCount(4);
    exit.setRamProof(false);
    exit.setNeedsKey(true);
    world->applyType("TransitionGateOpen", &exit);
    EXPECT_EQ(exit.getModelName(), "basic_gate_open.x");
    EXPECT_EQ(exit.getBounds().boxMin, Vector3::ZERO);
    EXPECT_EQ(exit.getBounds().boxMax, Vector3::ZERO);
    EXPECT_EQ(exit.getLockCount(), 0);
    EXPECT_FALSE(exit.getRamProof()) << "left as it was";
    EXPECT_TRUE(exit.getNeedsKey()) << "left as it was";
    EXPECT_TRUE(exit.isPersistent());
    exit.setRamProof(true);
    exit.setNeedsKey(false);
    world->applyType("TransitionGateOpen", &exit);
    EXPECT_TRUE(exit.getRamProof());
    EXPECT_FALSE(exit.getNeedsKey());

    g.setRamProof(false);
    world->applyType("TransitionGateH", &g);
    EXPECT_EQ(g.getBounds().boxMin, (Vector3{-13, 0, -100}));
    EXPECT_EQ(g.getLockCount(), 1);
    EXPECT_TRUE(g.getRamProof());
    EXPECT_FALSE(g.getNeedsKey());
    EXPECT_TRUE(g.isPersistent());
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

namespace {

constexpr float noRotation = 100;  // marks a mount with the identity rotation

struct MountCase {
    const char* carrier;
    std::size_t index;
    Vector3 offset;
    float angle;
    int kind;
    float damage = 0;  // damage, speed and lifetime only for cannons
    float speed = 0;
    float lifetime = 0;
};

std::ostream& operator<<(std::ostream& out, const MountCase& c) {
    return out << c.carrier << " mount " << c.index;
}

constexpr float quarter = 1.5707964f;

const MountCase mountCases[] = {
    {"Potshot", 0, {-39.524f, 15.029f, 5.543f}, quarter, CannonKind, 15, 200, 1},
    {"Potshot", 1, {-39.524f, 15.029f, -8.908f}, quarter, CannonKind, 15, 200, 1},
    {"Potshot", 2, {-39.524f, 15.029f, -22.67f}, quarter, CannonKind, 15, 200, 1},
    {"Potshot", 3, {-33.121f, 14.268f, -47.758f}, 0.524f, CannonKind, 15, 200, 1},
    {"Potshot", 4, {-26.216f, 5.291f, -60.015f}, 0.785f, CannonKind, 15, 200, 1},
    {"Potshot", 5, {-17.559f, 18.407f, -64.169f}, 0.5236f, CannonKind, 15, 200, 1},
    {"Potshot", 6, {-10.181f, 5.481f, -73.027f}, 6.0221853f, ShotgunKind},
    {"Potshot", 7, {-0.715f, 22.351f, -74.34f}, noRotation, CannonKind, 25, 100, 1.6f},
    {"Potshot", 8, {-10.181f, 5.481f, -73.027f}, 0.261f, ShotgunKind},
    {"Potshot", 9, {16.296f, 18.518f, -64.422f}, 5.7595854f, CannonKind, 15, 200, 1},
    {"Potshot", 10, {25.19f, 5.291f, -60.015f}, 5.498f, CannonKind, 15, 200, 1},
    {"Potshot", 11, {31.783f, 14.268f, -47.758f}, 5.76f, CannonKind, 15, 200, 1},
    {"Potshot", 12, {37.598f, 15.029f, -22.067f}, 4.712389f, CannonKind, 15, 200, 1},
    {"Potshot", 13, {37.598f, 15.029f, -8.908f}, 4.712389f, CannonKind, 15, 200, 1},
    {"Potshot", 14, {37.598f, 15.029f, 5.543f}, 4.712389f, CannonKind, 15, 200, 1},
    {"Overboard", 0, {0, 48.751f, -4.028f}, noRotation, CannonKind, 15, 200, 1},
    {"Overboard", 1, {-1.611f, 6.835f, -46.566f}, noRotation, CannonKind, 200, 150, 1.5f},
    {"Overboard", 2, {2.354f, 6.835f, -46.566f}, noRotation, CannonKind, 15, 200, 1},
    {"Player1", 0, {9.551f, 7.385f, -3.429f}, -quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 1, {9.551f, 7.385f, 1.891f}, -quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 2, {9.551f, 7.385f, 7.115f}, -quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 3, {-9.606f, 7.385f, -3.429f}, quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 4, {-9.606f, 7.385f, 1.891f}, quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 5, {-9.606f, 7.385f, 7.115f}, quarter, CannonKind, 30, 250, 0.8f},
    {"Player1", 6, {0, 10.576f, -23.078f}, 0, NoWeapon},
    {"Player2", 0, {9.551f, 7.385f, -3.429f}, -quarter, CannonKind, 30, 250, 0.8f},
    {"Player2", 5, {-9.606f, 7.385f, 7.115f}, quarter, CannonKind, 30, 250, 0.8f},
    {"Player2", 6, {0, 10.576f, -23.078f}, 0, NoWeapon},
    {"WaterShipA", 0, {0, 6.103f, -11.177f}, noRotation, CannonKind, 30, 350, 1},
    {"WaterShipA", 1, {0, 0, 0}, noRotation, CannonKind, 15, 200, 1},
    {"WaterShipB", 0, {0, 43.215f, -111.11f}, noRotation, CannonKind, 15, 200, 1},
    {"WaterShipB", 1, {0, 0, 0}, noRotation, CannonKind, 15, 200, 1},
    {"Incinerate", 0, {-1.891f, 7.801f, -41.317f}, noRotation, FlamethrowerKind},
    {"Incinerate", 1, {2.575f, 7.941f, -44.272f}, noRotation, FlamethrowerKind},
};

}  // namespace

class MountTemplateTest : public WorldFixture, public ::testing::WithParamInterface<MountCase> {
  protected:
    WeaponMount* carrierMount(const MountCase& c) {
        const std::string name = c.carrier;
        if (name == "Player1" || name == "Player2") {
            Player& p = name == "Player1" ? p1() : p2();
            return p.mount(c.index);
        }
        if (name == "Potshot" || name == "Overboard") {
            return spawnAs<Building>(name == "Potshot" ? PotshotType : OverboardType, c.carrier)
                .mount(c.index);
        }
        return spawnAs<Enemy>(name == "Incinerate" ? IncinerateType : EnemyType, c.carrier)
            .mount(c.index);
    }
};

TEST_P(MountTemplateTest, MountSitsWhereItsRowSaysWithItsWeapon) {
    const MountCase& c = GetParam();
    start(playersOnly());
    WeaponMount* m = carrierMount(c);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getOffset(), c.offset);
    EXPECT_EQ(m->getRotation(),
              c.angle == noRotation ? Quaternion::IDENTITY : Quaternion(Vector3::UNIT_Y, c.angle));
    EXPECT_EQ(m->getWeaponKind(), c.kind);
    const Weapon* w = m->getWeapon();
    if (c.kind == NoWeapon) {
        EXPECT_EQ(w, nullptr);
        return;
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isInfinite(), c.kind != ShotgunKind);
    if (c.kind == CannonKind) {
        EXPECT_FLOAT_EQ(w->getDamage(), c.damage);
        EXPECT_FLOAT_EQ(w->getProjectileSpeed(), c.speed);
        EXPECT_FLOAT_EQ(w->getProjectileLifetime(), c.lifetime);
        EXPECT_EQ(w->getProjectileModel(), "Cannon_Ball.X");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MountTemplateTest, ::testing::ValuesIn(mountCases),
                         [](const auto& info) {
                             return std::string(info.param.carrier) + "_" +
                                    std::to_string(info.param.index);
                         });

TEST_F(TemplatesTest, HazardPickupAndBulletRowsSetTheirModelAndShape) {
    start(playersOnly());
    const Vector3 crateMin{-7.5f, 0, -7.5f};
    const Vector3 crateMax{7.5f, 0, 7.5f};
    const struct {
        const char* name;
        int code;
        const char* model;
        float radius;
        bool crateBox;
    } cases[] = {
        {"Whirlpool", HazardType, "whirlpool_mesha.x", 20, false},
        {"OilPatch", HazardType, "oil_mesh.x", 20, false},
        {"CoralReef", HazardType, "coral_mesha.x", 20, false},
        {"Mine", HazardType, "mine.x", 10, false},
        {"Health", HealthPickupType, "health_crate.x", 0, true},
        {"Stamina", StaminaPickupType, "stamina_crate.x", 0, true},
        {"Random", HealthPickupType, "random_crate.x", 0, true},
        {"Shotgun", ShotgunPickupType, "shotgun_crate.x", 0, true},
        {"Flamethrower", FlamethrowerPickupType, "flamethrower_crate.x", 0, true},
        {"FlameCannon", FlameCannonPickupType, "flamecannon_crate.x", 0, true},
        {"Ram", RamPickupType, "ram_crate.x", 0, true},
        {"Key", KeyPickupType, "key.x", 0, true},
        {"Ammo", AmmoPickupType, "ammo_crate.x", 0, true},
        {"TreasureChest", TreasureChestPickupType, "treasurechest.x", 0, true},
        {"Bullet", BulletType, "", 2, false},
    };
    for (const auto& c : cases) {
        StaticEntity& e = spawnAs<StaticEntity>(c.code, c.name);
        EXPECT_EQ(e.getModelName(), c.model) << c.name;
        EXPECT_FLOAT_EQ(e.getBounds().radius, c.radius) << c.name;
        EXPECT_EQ(e.getBounds().boxMin, c.crateBox ? crateMin : Vector3::ZERO) << c.name;
        EXPECT_EQ(e.getBounds().boxMax, c.crateBox ? crateMax : Vector3::ZERO) << c.name;
        EXPECT_FALSE(e.isPersistent()) << c.name;
    }
}
