#include "entities/hazard.h"
#include "entities/enemy.h"
#include "game/world_fixture.h"

using HazardTest = WorldFixture;

TEST_F(HazardTest, ContactHurtsAndSlowsPlayersOnlyEveryFrame) {
    start(playersOnly(0, 0, 300, 0));
    auto& whirlpool = spawnAs<Hazard>(HazardType, "Whirlpool");
    whirlpool.setPosition({10, 0, 0});
    p1().setVelocity({0, 0, -100});
    for (int i = 0; i < 60; ++i) {
        world->runCollisions();
    }
    EXPECT_FLOAT_EQ(p1().getHealth(), 440);
    EXPECT_LT(p1().getVelocity().length(), 1e-20f);

    auto& enemy = spawnAs<Enemy>(EnemyType, "BasicShipS");
    whirlpool.collide(&enemy);
    EXPECT_FLOAT_EQ(enemy.getHealth(), 100) << "enemies are not affected";
}

TEST_F(HazardTest, TimedHazardExpiresPastItsLifetimeAndAReusedOneIsUntimed) {
    start(playersOnly());
    auto& oil = spawnAs<Hazard>(HazardType, "OilPatch");
    auto& reef = spawnAs<Hazard>(HazardType, "CoralReef");
    oil.setTimed(true);
    oil.setLifetime(10);
    for (int i = 0; i < 40; ++i) {
        oil.update(0.25f);
        reef.update(0.25f);
    }
    EXPECT_FALSE(oil.isInactive()) << "10 s is not past 10 s";
    oil.update(0.25f);
    EXPECT_TRUE(oil.isInactive());
    EXPECT_FALSE(reef.isInactive()) << "level hazards stay";
    auto& reused = spawnAs<Hazard>(HazardType, "Mine");
    EXPECT_EQ(&reused, &oil);
    EXPECT_FALSE(reused.isTimed());
}
