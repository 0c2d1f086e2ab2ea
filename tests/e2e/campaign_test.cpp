#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "entities/entity_type.h"
#include "scenario.h"

#if !defined(KEELAR_PILOT_PATH)
#error "the tests' build adds KEELAR_PILOT_PATH to this target"
#endif

namespace {

namespace fs = std::filesystem;

// A game folder with the shipped stages, where the pilot plays from the menu
// with both ships and writes its keys down as campaign.txt.
class CampaignPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path stages = fs::path(std::getenv("KEELAR_SOURCE_DIR")) / "data" / "World";
        for (const fs::directory_entry& stage : fs::directory_iterator(stages)) {
            fs::copy_file(stage.path(), fs::path(folder / "World") / stage.path().filename());
        }
    }

    ProcessResult pilot(const std::vector<std::string>& options) const {
        std::vector<std::string> args = {folder.path(), folder / "campaign.txt"};
        args.insert(args.end(), options.begin(), options.end());
        return runProgram(KEELAR_PILOT_PATH, args, folder.path());
    }

    // The runner replays the script on its own, so what the dump shows is
    // what the script does.
    JsonValue replay() const {
        const ProcessResult run =
            runRunner({"campaign.txt", "--no-draw", "--dump", "end.json"}, folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return folder.dump("end.json");
    }

    GameFolder folder;
};

TEST_F(CampaignPlay, BothShipsSinkTheFirstStagesGuardsAndSailOn) {
    const ProcessResult play = pilot({"--stop-at", "stage2.map"});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    const JsonValue end = replay();
    EXPECT_EQ(end["stage"].text, "stage2.map");
    EXPECT_FALSE(end["won"].boolean);
}

TEST_F(CampaignPlay, BothShipsPlayTheWholeCampaignToTheTreasureChest) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "half a minute under the sanitizers; the normal build plays it in seconds, and "
                    "the first stage's test runs the pilot and the replay here";
#endif
    const ProcessResult play = pilot({});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    const JsonValue end = replay();
    EXPECT_TRUE(end["won"].boolean);
    EXPECT_EQ(end["mode"].text, "ended");
    for (const JsonValue& player : end["players"].items) {
        EXPECT_GT(player["kills"].number, 0) << "player " << player["id"].number << " fought";
    }

    // A dump every second of the play: each boss of the campaign is seen
    // fighting, which it does only with a player within its reach.
    std::vector<std::string> args = {"campaign.txt", "--no-draw"};
    const int seconds = static_cast<int>(end["clock"].number);
    for (int t = 1; t <= seconds; ++t) {
        args.push_back("--dump-at");
        args.push_back(std::to_string(t) + ":second" + std::to_string(t) + ".json");
    }
    const ProcessResult everySecond = runRunner(args, folder.path());
    ASSERT_EQ(everySecond.exitCode, 0) << everySecond.err;
    std::map<std::string, std::set<std::string>> statesOf;
    for (int t = 1; t <= seconds; ++t) {
        const JsonValue dump = folder.dump("second" + std::to_string(t) + ".json");
        for (const int type : {FortressType, PotshotType, IncinerateType}) {
            for (const JsonValue* boss : entitiesOfType(dump, type)) {
                statesOf[(*boss)["modelName"].text].insert((*boss)["state"].text);
            }
        }
    }
    // The fortress of the harbour and the sea fortress share a type code.
    for (const char* model : {"basic_fortress.x", "cannon_boss.x", "fire_boss.x", "water_boss.x"}) {
        const std::set<std::string>& states = statesOf[model];
        const bool fought = states.count("Attack") + states.count("LaunchShip") +
                                states.count("DropOil") + states.count("LaunchFireShip") +
                                states.count("RaiseWhirlpool") >
                            0;
        EXPECT_TRUE(fought) << model << " was only ever seen in "
                            << ::testing::PrintToString(states);
    }
}

}  // namespace
