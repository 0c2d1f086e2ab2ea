#include "entities/gate.h"
#include "entities/boss_buildings.h"
#include "entities/enemy.h"
#include "entities/hazard.h"
#include "game/world_fixture.h"

class GateTest : public WorldFixture {
  protected:
    Gate& gate(const char* name, int locks, bool ramProof, bool needsKey) {
        auto& g = spawnAs<Gate>(GateType, name);
        g.setLockCount(static_cast<std::int16_t>(locks));
        g.setRamProof(ramProof);
        g.setNeedsKey(needsKey);
        return g;
    }

    void boostWithRam(Player& p) {
        p.setHasRam(true);
        p.setVelocity({0, 0, -10});
        p.control(BoostAction, 0);
    }

    static bool looksOpen(const Gate& g) {
        const EntityBounds b = g.getBounds();
        return g.getModelName() == "basic_gate_dead.x" && b.boxMin == Vector3::ZERO &&
               b.boxMax == Vector3::ZERO;
    }
};

TEST_F(GateTest, KeyOpensAKeyGateAtOnceAndIsUsedUp) {
    start(playersOnly());
    Gate& first = gate("BasicGate", 1, true, true);
    Gate& second = gate("BasicGate", 1, true, true);
    first.collide(&p1());
    EXPECT_FALSE(looksOpen(first)) << "no key yet";
    p1().setHasKey(true);
    first.collide(&p1());
    EXPECT_TRUE(looksOpen(first));
    EXPECT_EQ(first.getLockCount(), 1);
    EXPECT_FALSE(p1().getHasKey());
    second.collide(&p1());
    EXPECT_FALSE(looksOpen(second));
}

TEST_F(GateTest, RammingTakesALockPerContactUnlessRamProof) {
    start(playersOnly());
    Gate& proof = gate("CannonGate", 1, true, false);
    Gate& weak = gate("CannonGate", 3, false, false);
    boostWithRam(p1());
    proof.collide(&p1());
    EXPECT_EQ(proof.getLockCount(), 1);
    for (int i = 0; i < 3; ++i) {
        weak.collide(&p1());
    }
    EXPECT_EQ(weak.getLockCount(), 0);
    EXPECT_EQ(weak.getModelName(), "cannon_gate.x") << "opens on its next update";
    weak.update(0.0f);
    EXPECT_TRUE(looksOpen(weak));
    weak.unlockOne();
    EXPECT_EQ(weak.getLockCount(), 0);
}

TEST_F(GateTest, GuardsUnlockTheirGateAsTheyFall) {
    start(playersOnly(0, 0, 50, 0));
    Gate& g = gate("BasicGate", 2, false, false);
    auto& fortress = spawnAs<Building>(FortressType, "Fortress");
    fortress.setPosition({5000, 0, 5000});
    fortress.setLinkedId(g.getId());
    auto& ship = spawnAs<Enemy>(EnemyType, "BasicShipS");
    ship.setPosition({-5000, 0, 5000});
    ship.setLinkedId(g.getId());
    fortress.setHealth(0);
    ship.setHealth(0);
    world->update(0.0f);
    EXPECT_EQ(g.getLockCount(), 0);
    world->update(0.0f);
    EXPECT_TRUE(looksOpen(g));
}

TEST_F(GateTest, TransitionClosesItsGateAndLoadsTheNextStage) {
    start(
        "[Gates]\n4 TransitionGateOpen 0 -100 0 0 0 0\n\n[Transitions]\n-50 -250 50 -200 4 "
        "stage2.map\n\n[Environment]\nMine 500 500 0\n\n" +
        playersOnly(0, 0, 60, 0));
    writeStage("stage2.map", "[Environment]\nRock 0 -400 0\n\n[Pickups]\nKey 900 900 0\n\n");
    auto* g = static_cast<Gate*>(world->pool(PoolKind::Gates).at(0).get());
    ASSERT_TRUE(looksOpen(*g) || g->getModelName() == "basic_gate_open.x");

    p1().setPosition({0, 0, -215});
    world->runCollisions();
    EXPECT_EQ(g->getModelName(), "basic_gate.x");
    EXPECT_EQ(g->getBounds().boxMax, (Vector3{100, 0, 13}));
    EXPECT_TRUE(g->getRamProof());
    EXPECT_FALSE(g->isInactive()) << "survives the change";
    EXPECT_EQ(world->stageName(), "stage2.map");
    EXPECT_EQ(activeCount(TransitionType), 0u);
    EXPECT_EQ(activeCount(KeyPickupType), 1u);
    ASSERT_EQ(activeCount(HazardType), 1u);
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == HazardType) {
            EXPECT_NE(e->getModelName(), "mine.x");
        }
    }

    writeStage("stage3.map", "");
    world->loadStage("stage3.map");
    EXPECT_TRUE(g->isInactive()) << "gone at the change after";
}

TEST_F(GateTest, GateFromThePoolHasOneLockNoFlagsAndNoShape) {
    start(playersOnly());
    Gate& g = gate("TransitionGate", 3, true, true);
    g.setRadius(5);
    g.deactivate();
    auto& again = spawnAs<Gate>(GateType);
    ASSERT_EQ(&again, &g);
    EXPECT_EQ(again.getLockCount(), 1);
    EXPECT_FALSE(again.getNeedsKey());
    EXPECT_FALSE(again.getRamProof());
    EXPECT_FALSE(again.isPersistent());
    const EntityBounds b = again.getBounds();
    EXPECT_EQ(b.boxMin, Vector3::ZERO);
    EXPECT_EQ(b.boxMax, Vector3::ZERO);
    EXPECT_EQ(b.radius, 0.0f);
}

TEST_F(GateTest, TransitionWithoutItsGateStillLoadsTheNextStage) {
    start(playersOnly());
    writeStage("stage2.map", "[Pickups]\nKey 900 900 0\n\n");
    enum class Link { None, UnknownId, InactiveGate };
    for (Link link : {Link::None, Link::UnknownId, Link::InactiveGate}) {
        world->loadStage("stage1.map");
        ASSERT_EQ(activeCount(KeyPickupType), 0u);
        auto& t = spawnAs<Transition>(TransitionType);
        t.setNextStage("stage2.map");
        Gate* gone = nullptr;
        if (link == Link::UnknownId) {
            t.setLinkedId(9999);
        } else if (link == Link::InactiveGate) {
            gone = &gate("BasicGateOpen", 0, false, false);
            gone->deactivate();
            t.setLinkedId(gone->getId());
        }
        t.collide(&p1());
        EXPECT_EQ(world->stageName(), "stage2.map") << static_cast<int>(link);
        EXPECT_EQ(activeCount(KeyPickupType), 1u) << static_cast<int>(link);
        if (gone != nullptr) {
            EXPECT_TRUE(gone->isInactive());
            EXPECT_EQ(gone->getModelName(), "basic_gate_dead.x") << "not closed while gone";
            EXPECT_FALSE(gone->isPersistent());
        }
    }
}
