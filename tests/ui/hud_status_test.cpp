#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "entities/player.h"
#include "entities/weapon.h"
#include "entities/weapon_mount.h"
#include "game/world_fixture.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "ui/hud.h"

namespace {

class HudStatus : public testing::Test {
  protected:
    Player player{nullptr};

    void SetUp() override {
        player.setMaxHealth(500.0f);
        player.setHealth(321.0f);
        player.setStamina(42.0f);
        player.setKills(3);
        player.setHasKey(true);
    }
    void giveMounts(int count, std::unique_ptr<Weapon> last) {
        for (int i = 0; i + 1 < count; ++i) {
            player.addMount(Vector3::ZERO, Quaternion::IDENTITY, nullptr);
        }
        player.addMount(Vector3::ZERO, Quaternion::IDENTITY, std::move(last));
    }
};

TEST_F(HudStatus, ReadsThePlayersLevelsAndHoldings) {
    giveMounts(7, std::make_unique<Shotgun>(nullptr));
    player.specialMount()->getWeapon()->setAmmo(17);
    const HudPlayerStatus status = hudStatusOf(player);
    EXPECT_FLOAT_EQ(status.health, 321.0f);
    EXPECT_FLOAT_EQ(status.stamina, 42.0f);
    EXPECT_EQ(status.kills, 3);
    EXPECT_TRUE(status.hasKey);
    EXPECT_FALSE(status.hasRam);
    EXPECT_EQ(status.weaponKind, 2);
    EXPECT_EQ(status.ammo, 17);
}

TEST_F(HudStatus, EmptySpecialMountShowsNoWeapon) {
    giveMounts(7, nullptr);
    EXPECT_EQ(hudStatusOf(player).weaponKind, 0);
}

TEST_F(HudStatus, PlayerWithoutASeventhMountShowsNoWeapon) {
    giveMounts(2, std::make_unique<Shotgun>(nullptr));
    const HudPlayerStatus status = hudStatusOf(player);
    EXPECT_EQ(status.weaponKind, 0);
    EXPECT_EQ(status.ammo, 0);
}

// Three seconds going down at the sink speed, then ten waiting below: the
// countdown runs down with the clock from the last hit to the return.
class HudCountdown : public WorldFixture {};

TEST_F(HudCountdown, ASunkShipCountsTheSecondsUntilItComesBack) {
    start(playersOnly());
    EXPECT_EQ(hudStatusOf(p2()).respawnSeconds, 0.0f) << "afloat";
    p2().setHealth(0.0f);
    EXPECT_NEAR(hudStatusOf(p2()).respawnSeconds, 13.0f, 1e-3f);
    constexpr float dt = 1.0f / 60.0f;
    int frames = 0;
    while (p2().getHealth() <= 0.0f && frames < 1200) {
        world->update(dt);
        ++frames;
        if (p2().getHealth() <= 0.0f) {
            ASSERT_NEAR(hudStatusOf(p2()).respawnSeconds, 13.0f - frames * dt, 3 * dt)
                << "after " << frames << " frames, " << (p2().isInactive() ? "gone" : "sinking");
        }
    }
    EXPECT_NEAR(frames * dt, 13.0f, 3 * dt) << "it came back when the count ran out";
    EXPECT_EQ(hudStatusOf(p2()).respawnSeconds, 0.0f);
}

}  // namespace
