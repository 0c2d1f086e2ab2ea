#include <gmock/gmock.h>

#include <cmath>
#include <sstream>
#include <string>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "game/stage_fields.h"
#include "world_fixture.h"

namespace {

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

using HostileStage = WorldFixture;

// Past a bound a line is left out whole, so an island, which places two, no
// longer fits where a crate still does, and ships, bosses and crates share a
// bound of their own.
TEST_F(HostileStage, WhatGoesPastTheBoundsIsLeftOutAndToldInOneLine) {
    static_assert(maxStageEntities == 1000 && maxStageShipsAndPickups == 100);
    const struct {
        const char* name;
        std::string stage;
        PoolKind pool;
        std::size_t poolSize;
        const char* told;
    } cases[] = {
        {"a 100,000-entity stage", "[Pickups]\n" + repeated("Health 0 0 0\n", 100000),
         PoolKind::PickupsAndBosses, 100, "left out 99900 [Pickups] lines"},
        {"1,001 enemies at one spot, firing at the players",
         "[Enemies]\n" + repeated("BasicShipS 60 0 0 0 Health 1\n", 1001) +
             "\n[Bosses]\nFortress 60 0 0 0\n\n[Pickups]\nAmmo 60 0 0\n",
         PoolKind::Enemies, 100, "left out 1 [Bosses] line, 901 [Enemies] lines, 1 [Pickups] line"},
        {"an island that no longer fits",
         "[Buildings]\n" + repeated("BasicTower 0 0 0 0 0\n", 999) +
             "\n[Islands]\nisland01.x 0 0 -5 -5 5 5 0\nisland02.x 0 0 -5 -5 5 5 0\n"
             "\n[Pickups]\nHealth 300 300 0\n",
         PoolKind::Buildings, 999, "left out 2 [Islands] lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        start(c.stage + "\n" + playersOnly());
        // Each of the piled ships touches every other in every pass.
        for (int i = 0; i < 3; ++i) {
            frame();
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, ::testing::StartsWith(
                             std::string("World/stage1.map: places more than a stage may (1000 "
                                         "entities, 100 of them ships, bosses and pickups): ") +
                             c.told + "\n"));
        EXPECT_EQ(world->pool(c.pool).size(), c.poolSize);
        for (const auto& [id, e] : world->activeEntities()) {
            ASSERT_TRUE(finite(e->getPosition())) << id;
        }
        world->teardown();
        world.reset();
    }
}

// A number no stage needs is refused with its line; what the stage builds
// plays on with every state finite and the ships afloat.
TEST_F(HostileStage, NumbersBeyondAnyStageAreRefusedAndEveryStateStaysFinite) {
    const struct {
        const char* name;
        std::string stage;
        const char* told;  // empty: the stage is sound
    } cases[] = {
        {"a transition's corner at 3.4e38", "[Transitions]\n-80 3.4e38 76 -3 3 next.map\n",
         "World/stage1.map:2: [Transitions] line rejected: field az is out of range: \"3.4e38\""},
        {"a transition box at 3.4e38", "[Transitions]\n3.4e38 -1 3.5e38 1 0 next.map\n",
         "World/stage1.map:2: [Transitions] line rejected: field ax is out of range: \"3.4e38\""},
        {"an offset of 3.4e38 before the players", "[Offset]\n0 3.4e38\n",
         "World/stage1.map:2: [Offset] line rejected: field z is out of range: \"3.4e38\""},
        {"an offset of 1e20", "[Offset]\n1e20 1e20\n",
         "World/stage1.map:2: [Offset] line rejected: field x is out of range: \"1e20\""},
        {"a tower 3.4e38 high", "[Buildings]\nBasicTower 50 3.4e38 0 0 0\n",
         "World/stage1.map:2: [Buildings] line rejected: field y is out of range: \"3.4e38\""},
        {"everything at the edge of the range",
         "[Offset]\n-1000000 1000000\n\n[Buildings]\nBasicTower 60 1000000 -60 -1000000 0\n\n"
         "[Transitions]\n-1000000 -1000000 1000000 -999000 0 next.map\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScript("0 key down W\n0 key down UP\n0.5 key down T\n");
        writeStage("next.map", "[Environment]\nMine 0 0 0\n\n");
        ::testing::internal::CaptureStderr();
        start(c.stage + "\n" + playersOnly());
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        // Only what the stage file's lines are told here; a shot may say the
        // sound is off.
        std::istringstream err(::testing::internal::GetCapturedStderr());
        std::string aboutTheStage;
        for (std::string line; std::getline(err, line);) {
            aboutTheStage += line.rfind("World/", 0) == 0 ? line + "\n" : "";
        }
        EXPECT_EQ(aboutTheStage,
                  *c.told ? std::string(c.told).append(", beyond what a stage may hold (1000000)\n")
                          : "");
        for (const auto& [id, e] : world->activeEntities()) {
            SCOPED_TRACE("entity " + std::to_string(id));
            ASSERT_TRUE(finite(e->getPosition()));
            if (isBuildingType(e->getType())) {
                EXPECT_TRUE(std::isfinite(static_cast<Building*>(e)->getHealth()));
            } else if (isShipType(e->getType()) || e->getType() == BulletType) {
                auto* ship = static_cast<DynamicEntity*>(e);
                EXPECT_TRUE(finite(ship->getVelocity()));
                EXPECT_TRUE(std::isfinite(ship->getHealth()));
            }
        }
        EXPECT_EQ(world->stageName(), "stage1.map");
        EXPECT_FLOAT_EQ(p1().getHealth(), 500.0f) << "afloat";
        EXPECT_FLOAT_EQ(p2().getHealth(), 500.0f);
        world->teardown();
        world.reset();
        leaveScriptedMode();
    }
}
