#include <gmock/gmock.h>

#include <cmath>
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

// Past the bound a line is left out whole, so an island, which places two,
// no longer fits where an enemy ship still does.
TEST_F(HostileStage, WhatGoesPastTheBoundIsLeftOutAndToldInOneLine) {
    static_assert(maxStageEntities == 1000);
    const struct {
        const char* name;
        std::string stage;
        PoolKind pool;
        std::size_t poolSize;
        const char* told;
    } cases[] = {
        {"a 100,000-entity stage", "[Pickups]\n" + repeated("Health 0 0 0\n", 100000),
         PoolKind::PickupsAndBosses, 1000, "left out 99000 [Pickups] lines"},
        {"1,001 enemies at one spot",
         "[Enemies]\n" + repeated("BasicShipS 300 300 0 0 Health 1\n", 1001), PoolKind::Enemies,
         1000, "left out 1 [Enemies] line"},
        {"an island that no longer fits",
         "[Pickups]\n" + repeated("Ammo 0 0 0\n", 999) +
             "\n[Islands]\nisland01.x 0 0 -5 -5 5 5 0\nisland02.x 0 0 -5 -5 5 5 0\n"
             "\n[Enemies]\nBasicShipS 300 300 0 0 none 0\n",
         PoolKind::Enemies, 1, "left out 2 [Islands] lines"},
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
        EXPECT_EQ(err, std::string("World/stage1.map: places more than the 1000 entities a stage "
                                   "may: ") +
                           c.told + "\n");
        EXPECT_EQ(world->pool(c.pool).size(), c.poolSize);
        for (const auto& [id, e] : world->activeEntities()) {
            ASSERT_TRUE(finite(e->getPosition())) << id;
        }
        world->teardown();
        world.reset();
    }
}
