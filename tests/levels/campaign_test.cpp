#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "level_check.h"
#include "stage_text.h"

namespace {

const std::string shipped = KEELAR_DATA_DIR;

TEST(Campaign, EveryShippedStagePassesTheLevelCheck) {
    const CampaignCheck check = checkCampaign(shipped, KEELAR_MODELS_DIR);
    for (const LevelFault& fault : check.faults) {
        ADD_FAILURE() << fault.line();
    }
    EXPECT_GE(check.stages.size(), 5u);
}

// Between them the stages use every section and every word of the format,
// and every island, but the chest: only the sea fortress leaves it, in the
// last stage.
TEST(Campaign, UsesTheWholeLevelFormat) {
    const CampaignCheck check = checkCampaign(shipped, KEELAR_MODELS_DIR);
    ASSERT_FALSE(check.stages.empty());
    std::map<std::string, std::set<std::string>> used;
    std::set<std::string> islands;
    for (const std::string& stage : check.stages) {
        const StageText text = readStageText(shipped + "/World/" + stage);
        for (const auto& [section, words] : text.words) {
            used[section].insert(words.begin(), words.end());
        }
        for (const StageText::Island& island : text.islands) {
            islands.insert(island.model);
        }
    }
    for (const char* section :
         {"[Offset]", "[Seafloor]", "[Islands]", "[Gates]", "[Buildings]", "[Enemies]", "[Bosses]",
          "[Pickups]", "[Environment]", "[Players]", "[Transitions]"}) {
        EXPECT_EQ(used.count(section), 1u) << section;
    }
    for (const auto& [section, words] : stageVocabulary()) {
        for (const std::string& word : words) {
            const bool chest = word == "TreasureChest";
            EXPECT_EQ(used[section].count(word), chest ? 0u : 1u) << section << " " << word;
        }
    }
    for (int i = 1; i <= 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "island%02d.x", i);
        EXPECT_EQ(islands.count(name), 1u) << name;
    }
    EXPECT_EQ(islands.count("island201.x"), 1u);

    const StageText last = readStageText(shipped + "/World/" + check.stages.back());
    EXPECT_EQ(last.words.at("[Bosses]").count("Overboard"), 1u);
    EXPECT_TRUE(last.exits.empty());
}

}  // namespace
