#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
}

}  // namespace
