#include <vector>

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

TEST_F(SpawnTest, TheFirstInactiveEntryIsTakenWhateverTheOrderEntriesLeftIn) {
    start(playersOnly());
    std::vector<StaticEntity*> balls;
    for (int i = 0; i < 8; ++i) {
        balls.push_back(world->spawn(BulletType));
    }
    for (int i : {6, 1, 4}) {
        balls[i]->deactivate();
    }
    EXPECT_EQ(world->spawn(BulletType), balls[1]);
    balls[0]->deactivate();
    for (int i : {0, 4, 6}) {
        EXPECT_EQ(world->spawn(BulletType), balls[i]) << i;
    }
    StaticEntity* added = world->spawn(BulletType);
    EXPECT_EQ(added, world->pool(PoolKind::Projectiles).back().get());
    EXPECT_EQ(world->pool(PoolKind::Projectiles).size(), 9u);

    // Crates by code: a key takes no ram's entry, and a later key's entry
    // waits behind an earlier one's.
    StaticEntity* key1 = world->spawn(KeyPickupType);
    StaticEntity* ram = world->spawn(RamPickupType);
    StaticEntity* key2 = world->spawn(KeyPickupType);
    for (StaticEntity* crate : {key2, ram, key1}) {
        crate->deactivate();
    }
    EXPECT_EQ(world->spawn(RamPickupType), ram);
    EXPECT_EQ(world->spawn(KeyPickupType), key1);
    EXPECT_EQ(world->spawn(KeyPickupType), key2);
    EXPECT_EQ(world->pool(PoolKind::PickupsAndBosses).size(), 3u);
}

TEST_F(SpawnTest, BossesStartAfreshInTheEntriesAnEarlierStageLeft) {
    start("[Bosses]\nFortress 0 900 0 0\nOverboard 900 0 0 0\n\n" + playersOnly());
    const EntityPool& pool = world->pool(PoolKind::PickupsAndBosses);
    ASSERT_EQ(pool.size(), 2u);
    auto& wounded = static_cast<Building&>(*pool[0]);
    wounded.setHealth(10);

    writeStage("stage2.map",
               "[Bosses]\nPotshot 0 900 0 0\nFortress 900 0 0 0\nIncinerate 0 0 0 0\n\n");
    world->loadStage("stage2.map");
    ASSERT_EQ(pool.size(), 3u) << "two entries taken back, one added";
    const auto& potshot = static_cast<const Building&>(*pool[0]);
    EXPECT_EQ(potshot.getType(), PotshotType);
    EXPECT_FLOAT_EQ(potshot.getHealth(), 7000.0f);
    EXPECT_EQ(potshot.mountCount(), 15u);
    const auto& fortress = static_cast<const Building&>(*pool[1]);
    EXPECT_EQ(fortress.getModelName(), "basic_fortress.x") << "no longer an Overboard";
    EXPECT_FLOAT_EQ(fortress.getHealth(), 1250.0f);
    EXPECT_EQ(fortress.mountCount(), 1u);
    EXPECT_EQ(pool[2]->getType(), IncinerateType);
    for (const auto& boss : pool) {
        EXPECT_EQ(world->findEntity(boss->getId()), boss.get());
    }

    // Within a stage a boss's entry is never taken back.
    pool[0]->deactivate();
    world->spawn(FortressType);
    EXPECT_EQ(pool.size(), 4u);
}
