#include <functional>
#include <memory>

#include "entities/pickups.h"
#include "entities/weapon.h"
#include "game/world_fixture.h"

struct PickupCase {
    const char* name;
    int code;
    std::function<void(GameWorld&, Player&)> before;
    std::function<void(GameWorld&, Player&)> check;
    bool consumed;
};

class PickupTest : public WorldFixture, public ::testing::WithParamInterface<PickupCase> {};

namespace {

void giveWeapon(Player& p, Weapon* w, int ammo) {
    p.specialMount()->setWeapon(std::unique_ptr<Weapon>(w));
    w->setAmmo(static_cast<std::uint16_t>(ammo));
}

const char* templateFor(int code) {
    static const char* names[] = {"Key",    "Shotgun", "FlameCannon",   "Flamethrower", "Ammo",
                                  "Health", "Stamina", "TreasureChest", "Ram"};
    return names[code - 1];
}

int specialAmmo(Player& p) {
    return p.specialMount()->getWeapon()->getAmmo();
}

}  // namespace

TEST_P(PickupTest, CollectingGivesTheEffect) {
    const PickupCase& c = GetParam();
    start(playersOnly());
    StaticEntity& pickup = spawnAs<StaticEntity>(c.code, templateFor(c.code));
    if (c.before) {
        c.before(*world, p1());
    }
    pickup.collide(&spawnAs<StaticEntity>(EnemyType, "BasicShipS"));
    EXPECT_FALSE(pickup.isInactive()) << "only players collect";
    pickup.collide(&p1());
    EXPECT_EQ(pickup.isInactive(), c.consumed);
    c.check(*world, p1());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, PickupTest,
    ::testing::Values(
        PickupCase{"Key", KeyPickupType, nullptr,
                   [](GameWorld&, Player& p) { EXPECT_TRUE(p.getHasKey()); }, true},
        PickupCase{"Shotgun", ShotgunPickupType, nullptr,
                   [](GameWorld&, Player& p) {
                       EXPECT_EQ(p.specialMount()->getWeaponKind(), ShotgunKind);
                       EXPECT_EQ(specialAmmo(p), 30);
                   },
                   true},
        PickupCase{"FlameCannon", FlameCannonPickupType, nullptr,
                   [](GameWorld&, Player& p) {
                       Weapon* w = p.specialMount()->getWeapon();
                       EXPECT_EQ(w->getKind(), CannonKind);
                       EXPECT_EQ(w->getAmmo(), 20);
                       EXPECT_FALSE(w->isInfinite());
                       EXPECT_FLOAT_EQ(w->getDamage(), 135);
                       EXPECT_EQ(w->getProjectileModel(), "flaming_cannon.X");
                   },
                   true},
        PickupCase{"Flamethrower", FlamethrowerPickupType, nullptr,
                   [](GameWorld&, Player& p) {
                       EXPECT_EQ(p.specialMount()->getWeaponKind(), FlamethrowerKind);
                       EXPECT_EQ(specialAmmo(p), 999);
                       EXPECT_FALSE(p.specialMount()->getWeapon()->isInfinite());
                   },
                   true},
        PickupCase{"AmmoWithoutWeapon", AmmoPickupType, nullptr,
                   [](GameWorld&, Player& p) { EXPECT_EQ(p.specialMount()->getWeapon(), nullptr); },
                   false},
        PickupCase{"AmmoOnShotgun", AmmoPickupType,
                   [](GameWorld& w, Player& p) { giveWeapon(p, new Shotgun(&w), 3); },
                   [](GameWorld&, Player& p) { EXPECT_EQ(specialAmmo(p), 23); }, true},
        PickupCase{"AmmoOnFlamethrower", AmmoPickupType,
                   [](GameWorld& w, Player& p) { giveWeapon(p, new Flamethrower(&w, false), 5); },
                   [](GameWorld&, Player& p) { EXPECT_EQ(specialAmmo(p), 999); }, true},
        PickupCase{"AmmoOnFlameCannon", AmmoPickupType,
                   [](GameWorld& w, Player& p) {
                       giveWeapon(p, new Cannon(&w, false, 135, 250, 1, "flaming_cannon.X"), 0);
                   },
                   [](GameWorld&, Player& p) { EXPECT_EQ(specialAmmo(p), 20); }, true},
        PickupCase{"Health", HealthPickupType, [](GameWorld&, Player& p) { p.setHealth(450); },
                   [](GameWorld&, Player& p) { EXPECT_FLOAT_EQ(p.getHealth(), 500); }, true},
        // Well below the cap, so the whole amount shows.
        PickupCase{"HealthAmount", HealthPickupType,
                   [](GameWorld&, Player& p) { p.setHealth(250); },
                   [](GameWorld&, Player& p) { EXPECT_FLOAT_EQ(p.getHealth(), 450); }, true},
        PickupCase{"Stamina", StaminaPickupType, [](GameWorld&, Player& p) { p.setStamina(5); },
                   [](GameWorld&, Player& p) { EXPECT_FLOAT_EQ(p.getStamina(), 100); }, true},
        PickupCase{"TreasureChest", TreasureChestPickupType, nullptr,
                   [](GameWorld& w, Player&) { EXPECT_TRUE(w.isWon()); }, true},
        PickupCase{"Ram", RamPickupType, nullptr,
                   [](GameWorld&, Player& p) { EXPECT_TRUE(p.getHasRam()); }, true},
        PickupCase{"RamAlreadyHeld", RamPickupType,
                   [](GameWorld&, Player& p) { p.setHasRam(true); },
                   [](GameWorld&, Player& p) { EXPECT_TRUE(p.getHasRam()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });
