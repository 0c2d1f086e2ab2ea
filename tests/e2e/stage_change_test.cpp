#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// Player 1 sails north over a shotgun crate and a ram crate, past an open
// transition gate (whose centre still blocks) and into the exit to stage 2.
constexpr const char* firstStage =
    "[Offset]\n0 0\n\n"
    "[Gates]\n2 TransitionGateOpen 150 -250 0 0 1 0\n\n"
    "[Pickups]\nShotgun 0 -60 0\nRam 0 -120 0\n\n"
    "[Environment]\nCoralReef 300 300 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n"
    "[Transitions]\n-100 -300 100 -280 2 stage2.map\n";

// The treasure chest lies just ahead of player 1's start point.
constexpr const char* secondStage =
    "[Offset]\n0 -1000\n\n"
    "[Environment]\nMine 200 0 0\n\n"
    "[Pickups]\nTreasureChest 0 -30 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n";

TEST(StageChange, CratesArmThePlayerAndTheExitLoadsTheNextStageKeepingThePlayers) {
    GameFolder folder;
    folder.write("World/stage1.map", firstStage);
    folder.write("World/stage2.map", secondStage);
    const std::string script = std::string(startGameScript) +
                               "1.00 key down W\n"
                               "5.50 key up W\n";
    const ProcessResult result =
        runScript(folder, script,
                  {"--until", "6.5", "--no-draw", "--dump-at", "0.9:start.json", "--dump-at",
                   "3.2:armed.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue start = folder.dump("start.json");
    ASSERT_EQ(entitiesOfType(start, 2).size(), 1u);
    ASSERT_EQ(entitiesOfType(start, 9).size(), 1u);
    ASSERT_EQ(entitiesOfType(start, 13).size(), 1u);
    const auto gates = entitiesOfType(start, 10);
    ASSERT_EQ(gates.size(), 1u);
    const int gateId = static_cast<int>((*gates[0])["id"].number);
    // Open gates re-apply the open look on every update.
    EXPECT_EQ((*gates[0])["modelName"].text, "basic_gate_dead.x");
    EXPECT_EQ((*gates[0])["lockCount"].number, 0);

    const JsonValue armed = folder.dump("armed.json");
    EXPECT_EQ(armed["stage"].text, "stage1.map");
    EXPECT_EQ(entitiesOfType(armed, 2).size(), 0u) << "the shotgun crate was collected";
    EXPECT_EQ(entitiesOfType(armed, 9).size(), 0u) << "the ram crate was collected";
    const JsonValue& armedPlayer = armed["players"][0];
    EXPECT_EQ(armedPlayer["mounts"][6]["kind"].number, 2);
    EXPECT_EQ(armedPlayer["mounts"][6]["ammo"].number, 30);
    EXPECT_TRUE(armedPlayer["hasRam"].boolean);
    EXPECT_FALSE(armed["players"][1]["hasRam"].boolean);
    EXPECT_FALSE(armed["won"].boolean);

    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["stage"].text, "stage2.map");
    EXPECT_TRUE(end["won"].boolean) << "the treasure chest was collected";
    EXPECT_EQ(entitiesOfType(end, 8).size(), 0u);
    ASSERT_EQ(end["players"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(end["players"][i]["id"].number, start["players"][i]["id"].number);
    }
    const JsonValue& kept = end["players"][0];
    EXPECT_EQ(kept["mounts"][6]["kind"].number, 2);
    EXPECT_EQ(kept["mounts"][6]["ammo"].number, 30);
    EXPECT_TRUE(kept["hasRam"].boolean);
    // Moved to the new stage's start points, 1000 further north.
    const Vec3 p1 = vec3(kept["position"]);
    EXPECT_NEAR(p1.x, 0.0, 1.0);
    EXPECT_LE(p1.z, -1000.0);
    EXPECT_GT(p1.z, -1100.0);
    EXPECT_NEAR(vec3(end["players"][1]["position"]).z, -1000.0, 1e-3);

    // The exit's gate was shut behind the players and came along; the rest of
    // stage 1 is gone and stage 2's mine is there.
    const JsonValue* gate = entityWithId(end, gateId);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ((*gate)["modelName"].text, "basic_gate.x");
    EXPECT_EQ((*gate)["lockCount"].number, 1);
    EXPECT_TRUE((*gate)["ramProof"].boolean);
    EXPECT_NEAR(vec3((*gate)["position"]).z, -250.0, 1e-3);
    EXPECT_EQ(entitiesOfType(end, 13).size(), 0u);
    const auto hazards = entitiesOfType(end, 12);
    ASSERT_EQ(hazards.size(), 1u);
    EXPECT_EQ((*hazards[0])["modelName"].text, "mine.x");
    EXPECT_NEAR(vec3((*hazards[0])["position"]).z, -1000.0, 1e-3);
}

}  // namespace

namespace {

// An exit over both players' start points: the stage it names loads in the
// first pass of the game, and then in every pass.
std::string exitAtTheStart(const char* next) {
    return std::string("[Offset]\n0 0\n\n[Environment]\nMine 300 300 0\n\n") +
           "[Players]\n0 0 0\n10 0 0\n\n[Transitions]\n-50 -50 50 50 0 " + next + "\n";
}

TEST(StageChange, StagesThatLoadAgainAtOnceKeepTheGameDrawingAndEscapeEndsIt) {
    const struct {
        const char* name;
        const char* second;  // null: stage 1 names itself
    } cases[] = {
        {"a stage that names itself", nullptr},
        {"A -> B -> A", "stage2.map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.write("World/stage1.map", exitAtTheStart(c.second ? c.second : "stage1.map"));
        if (c.second != nullptr) {
            folder.write("World/stage2.map", exitAtTheStart("stage1.map"));
        }
        const ProcessResult result =
            runScript(folder, std::string(startGameScript) + "2.00 key tap ESCAPE\n",
                      {"--until", "30", "--timedemo", "--dump", "end.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const JsonValue end = folder.dump("end.json");
        EXPECT_EQ(end["mode"].text, "ended");
        EXPECT_TRUE(end["quitRequested"].boolean);
        EXPECT_LT(end["clock"].number, 2.1) << "Escape ended the game when pressed";
        const int passes = static_cast<int>(end["pass"].number);
        EXPECT_NE(result.out.find("draw: " + std::to_string(passes) + " passes"), std::string::npos)
            << "every pass drew its frame\n"
            << result.out;
        EXPECT_GT(passes, 100);
        const auto mines = entitiesOfType(end, 12);
        ASSERT_EQ(mines.size(), 1u);
        EXPECT_GT((*mines[0])["id"].number, passes) << "the stage loaded again in every pass";
    }
}

}  // namespace
