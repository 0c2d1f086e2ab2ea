#include "entities/boss_buildings.h"
#include "entities/bullet.h"
#include "entities/gate.h"
#include "entities/pickups.h"
#include "world_fixture.h"

using SpawnTest = WorldFixture;

TEST_F(SpawnTest, ReusesTheFirstInactiveEntryAndResetsIt) {
    start(playersOnly());
    StaticEntity* a = world->spawn(BulletType);
    StaticEntity* b = world->spawn(BulletType);
    ASSERT_NE(a, b);
    a->setPosition({5, 0, 5});
    a->setLinkedId(9);
    a->deactivate();
    b->deactivate();
    StaticEntity* c = world->spawn(BulletType);
    EXPECT_EQ(c, a);
    EXPECT_FALSE(c->isInactive());
    EXPECT_EQ(c->getPosition(), Vector3::ZERO);
    EXPECT_EQ(c->getLinkedId(), 0);
    EXPECT_EQ(world->findEntity(c->getId()), c);
    EXPECT_EQ(world->pool(PoolKind::Projectiles).size(), 2u);
}

TEST_F(SpawnTest, PickupsReuseOnlyTheirOwnCodeAndBossesNever) {
    start(playersOnly());
    StaticEntity* key = world->spawn(KeyPickupType);
    key->deactivate();
    StaticEntity* ram = world->spawn(RamPickupType);
    EXPECT_NE(ram, key);
    EXPECT_EQ(ram->getType(), RamPickupType);
    EXPECT_EQ(world->spawn(KeyPickupType), key);

    StaticEntity* fortress = world->spawn(FortressType);
    fortress->deactivate();
    EXPECT_NE(world->spawn(FortressType), fortress);
    EXPECT_EQ(world->spawn(OverboardType)->getType(), FortressType) << "stored as a fortress";
    EXPECT_EQ(world->pool(PoolKind::PickupsAndBosses).size(), 5u);
}

TEST_F(SpawnTest, IdsGrowPastEveryRegisteredOneAndAreNotRecycled) {
    start("");  // the players take ids 1 and 2
    EXPECT_EQ(p1().getId(), 1);
    EXPECT_EQ(p2().getId(), 2);
    StaticEntity* a = world->spawn(HazardType);
    StaticEntity* b = world->spawn(HazardType);
    StaticEntity* c = world->spawn(HazardType);
    EXPECT_EQ(a->getId(), 3);
    EXPECT_EQ(c->getId(), 5);
    b->deactivate();
    EXPECT_EQ(world->nextId(), 6);
    EXPECT_EQ(world->findEntity(b->getId()), nullptr);
    EXPECT_EQ(world->findEntity(0), nullptr);
}

TEST_F(SpawnTest, CodesWithoutAClassYieldNothing) {
    start(playersOnly());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(world->spawn(0), nullptr);
    EXPECT_EQ(world->spawn(23), nullptr);
    ::testing::internal::GetCapturedStderr();
}
