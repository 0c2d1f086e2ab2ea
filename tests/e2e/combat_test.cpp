#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// An enemy just beyond its sight range off player 1's starboard side, guarding
// a gate with two locks; a tower far out of range.
constexpr const char* guardedGateStage =
    "[Offset]\n0 0\n\n"
    "[Gates]\n1 BasicGate 0 -600 0 2 0 0\n\n"
    "[Enemies]\nBasicShipS 205 0 0 1 none 0\n\n"
    "[Buildings]\nBasicTower -400 0 -400 0 0\n\n"
    "[Players]\n0 0 0\n-150 0 0\n\n";

// Two starboard broadsides: the cannons load for half a second from the game's
// start and again after each shot.
constexpr const char* broadsides =
    "1.20 key tap T\n"
    "1.80 key tap T\n";

TEST(Combat, TwoBroadsidesSinkTheGuardItsGateOpensAndTheKillCounts) {
    GameFolder folder;
    folder.write("World/stage1.map", guardedGateStage);
    const ProcessResult result =
        runScript(folder, std::string(startGameScript) + broadsides,
                  {"--until", "7", "--no-draw", "--dump-at", "1.1:before.json", "--dump-at",
                   "1.4:flying.json", "--dump-at", "2.3:hit.json", "--dump-at", "3.0:sinking.json",
                   "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue before = folder.dump("before.json");
    const auto enemies = entitiesOfType(before, 20);
    ASSERT_EQ(enemies.size(), 1u);
    const int enemyId = static_cast<int>((*enemies[0])["id"].number);
    EXPECT_EQ((*enemies[0])["health"].number, 100);
    EXPECT_EQ((*enemies[0])["state"].text, "Search");
    EXPECT_EQ((*enemies[0])["modelName"].text, "basic_ships.x");
    const auto gates = entitiesOfType(before, 10);
    ASSERT_EQ(gates.size(), 1u);
    const int gateId = static_cast<int>((*gates[0])["id"].number);
    EXPECT_EQ((*enemies[0])["linkedId"].number, gateId);
    EXPECT_EQ((*gates[0])["lockCount"].number, 2);
    EXPECT_EQ((*gates[0])["modelName"].text, "basic_gate.x");

    // Each entity shows the fields of its class, in id order, players apart.
    const auto towers = entitiesOfType(before, 14);
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ((*towers[0])["health"].number, 200);
    EXPECT_EQ((*towers[0])["state"].text, "Search");
    EXPECT_FALSE(towers[0]->has("lockCount"));
    EXPECT_FALSE(gates[0]->has("health"));
    EXPECT_FALSE(gates[0]->has("state"));
    EXPECT_FALSE(enemies[0]->has("lockCount"));
    EXPECT_EQ(entitiesOfType(before, 19).size(), 0u);
    double lastId = 0;
    for (const JsonValue& entity : before["entities"].items) {
        EXPECT_GT(entity["id"].number, lastId);
        lastId = entity["id"].number;
    }

    // One broadside is three cannon balls.
    EXPECT_EQ(entitiesOfType(folder.dump("flying.json"), 18).size(), 3u);

    const JsonValue hit = folder.dump("hit.json");
    ASSERT_NE(entityWithId(hit, enemyId), nullptr);
    EXPECT_EQ((*entityWithId(hit, enemyId))["health"].number, 10) << "three balls of 30";
    EXPECT_EQ((*entityWithId(hit, gateId))["lockCount"].number, 2);

    const JsonValue sinking = folder.dump("sinking.json");
    const JsonValue* sinkingEnemy = entityWithId(sinking, enemyId);
    ASSERT_NE(sinkingEnemy, nullptr);
    EXPECT_EQ((*sinkingEnemy)["health"].number, 0);
    EXPECT_LT(vec3((*sinkingEnemy)["position"]).y, 0.0);
    EXPECT_EQ((*entityWithId(sinking, gateId))["lockCount"].number, 0);
    EXPECT_EQ((*entityWithId(sinking, gateId))["modelName"].text, "basic_gate_dead.x");
    EXPECT_EQ(sinking["players"][0]["kills"].number, 0) << "the kill counts once it has sunk";

    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(entityWithId(end, enemyId), nullptr);
    EXPECT_EQ(end["players"][0]["kills"].number, 1);
    EXPECT_EQ(end["players"][1]["kills"].number, 0);
    EXPECT_EQ((*entityWithId(end, gateId))["modelName"].text, "basic_gate_dead.x");
}

}  // namespace
