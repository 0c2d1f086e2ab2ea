#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/program_objects.h"
#include "entities/weapon.h"
#include "game/world_fixture.h"
#include "media/disk_audio.h"
#include "media/sound_engine.h"

namespace {

constexpr double passSeconds = 0.05;

// The weapons play their cues on the program's one sound engine, with the
// generated banks loaded; the engine counts the instances it starts.
class WeaponCues : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        useScript("", passSeconds);
        start(playersOnly());
        ASSERT_TRUE(soundEngine().loadBanks(generatedBanks()));
    }
    void TearDown() override {
        soundEngine().unloadBanks();
        WorldFixture::TearDown();
    }

    std::size_t activeEntities() const { return world->activeEntities().size(); }
};

struct WeaponRow {
    const char* weapon;
    std::function<std::unique_ptr<Weapon>(GameWorld*)> make;
    const char* cue;
    std::size_t projectilesPerShot;
    bool cueEveryShot;  // else at most once every 0.2 s while the trigger is held
};

// The trigger held for three seconds, pulled on every pass: each weapon fires
// as its reload lets it, and every shot it fires is counted against the cue's
// instances the engine started.
TEST_F(WeaponCues, EachShotPlaysItsWeaponsCue) {
    const WeaponRow rows[] = {
        {"cannon",
         [](GameWorld* w) {
             return std::make_unique<Cannon>(w, true, 30, 250, 0.8f, "Cannon_Ball.X");
         },
         "Cannon", 1, true},
        {"shotgun",
         [](GameWorld* w) {
             auto gun = std::make_unique<Shotgun>(w);
             gun->setAmmo(100);
             return gun;
         },
         "ShotGun", 5, true},
        {"flamethrower", [](GameWorld* w) { return std::make_unique<Flamethrower>(w, true); },
         "Flamethrower", 1, false},
    };
    constexpr int heldPasses = 60;
    constexpr double heldSeconds = heldPasses * passSeconds;
    for (const WeaponRow& row : rows) {
        SCOPED_TRACE(row.weapon);
        const std::unique_ptr<Weapon> weapon = row.make(world.get());
        const std::uint32_t before = soundEngine().cueStarts(row.cue);
        std::size_t shots = 0;
        for (int held = 0; held < heldPasses; ++held) {
            pass();
            const std::size_t spawnedBefore = activeEntities();
            weapon->fire({1, 2, 3}, Vector3::ZERO, Quaternion::IDENTITY, 42);
            shots += (activeEntities() - spawnedBefore) / row.projectilesPerShot;
        }
        const std::uint32_t started = soundEngine().cueStarts(row.cue) - before;
        if (row.cueEveryShot) {
            EXPECT_GE(shots, 5u) << "the reload let too few shots go";
            EXPECT_EQ(started, shots);
        } else {
            EXPECT_EQ(shots, std::size_t(heldPasses)) << "fires on every pass";
            EXPECT_GE(started, std::uint32_t(heldSeconds / 0.25));
            EXPECT_LE(started, std::uint32_t(heldSeconds / 0.2) + 1);
        }
    }
}

}  // namespace
