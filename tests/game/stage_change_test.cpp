#include "entities/gate.h"
#include "entities/obstacle.h"
#include "world_fixture.h"

using StageChangeTest = WorldFixture;

TEST_F(StageChangeTest, KeepsPlayersAndOneStagePersistentsThenDropsThem) {
    start(
        "[Seafloor]\nsea_bed.x\n[Islands]\nisland01.x 0 0 -5 -5 5 5 1\nisland02.x 50 0 45 -5 55 5 "
        "0\n\n[Gates]\n1 TransitionGate 0 300 0 1 1 0\n\n" +
        playersOnly(10, 20, 30, 40));
    p1().setHealth(123);
    StaticEntity* keptIsland = world->pool(PoolKind::Obstacles)[0].get();
    StaticEntity* lostIsland = world->pool(PoolKind::Obstacles)[1].get();
    StaticEntity* gate = world->pool(PoolKind::Gates)[0].get();
    ASSERT_TRUE(gate->isPersistent());

    writeStage("stage2.map", "[Environment]\nMine 0 0 0\n\n");
    world->loadStage("stage2.map");
    EXPECT_FALSE(keptIsland->isInactive());
    EXPECT_FALSE(gate->isInactive());
    EXPECT_FALSE(keptIsland->isPersistent()) << "survives exactly one change";
    EXPECT_TRUE(lostIsland->isInactive());
    EXPECT_EQ(world->seaFloor(), nullptr);
    EXPECT_EQ(world->water(), nullptr) << "only an [Offset] makes water";
    EXPECT_FLOAT_EQ(p1().getHealth(), 123.0f);
    EXPECT_EQ(p1().getPosition(), (Vector3{10, 0, 20})) << "no [Players]: they stay";
    EXPECT_EQ(world->startPosition(1), Vector3::ZERO);

    writeStage("stage3.map", playersOnly(1, 2, 3, 4));
    world->loadStage("stage3.map");
    EXPECT_TRUE(keptIsland->isInactive());
    EXPECT_TRUE(gate->isInactive());
    EXPECT_FALSE(p1().isInactive());
    EXPECT_TRUE(p1().isPersistent());
    EXPECT_EQ(p2().getPosition(), (Vector3{3, 0, 4}));
}
