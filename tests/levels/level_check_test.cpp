#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "island_outline.h"
#include "level_check.h"
#include "support/watchdog.h"

namespace fs = std::filesystem;

namespace {

using Sections = std::vector<std::pair<std::string, std::string>>;

// A corridor 200 wide between two long islands, shut to the south, with a
// gate across it that one guard ship holds and the exit beyond the gate.
// Each case changes one section or adds some.
const Sections corridor{
    {"[Islands]",
     "island11.x -300 -300 -500 -700 -100 100 0\n"
     "island11.x 300 -300 100 -700 500 100 0\n"
     "island14.x 0 220 -200 100 200 340 0\n"},
    {"[Gates]", "1 BasicGate 0 -300 0 1 1 0\n"},
    {"[Enemies]", "BasicShipS 0 -100 0 1 Health 0\n"},
    {"[Players]", "-40 0 0\n40 0 0\n"},
    {"[Transitions]", "-100 -650 100 -550 1 stage2.map\n"},
};

std::string chestBoss(int z) {
    return "[Bosses]\nOverboard 0 " + std::to_string(z) + " 0 0\n\n";
}

std::string stageText(const Sections& sections, const std::string& offset = "0 0") {
    std::string text = "[Offset]\n" + offset + "\n\n";
    for (const auto& [header, lines] : sections) {
        text += header + "\n" + lines + "\n";
    }
    return text;
}

Sections with(const std::string& header, const std::string& lines) {
    Sections sections = corridor;
    for (auto& [h, l] : sections) {
        if (h == header) {
            l = lines;
        }
    }
    return sections;
}

Sections without(const std::string& header) {
    Sections sections = corridor;
    std::erase_if(sections, [&](const auto& s) { return s.first == header; });
    return sections;
}

// The last stage: the corridor, its players just short of the gate, and the
// boss who leaves the chest beyond it, within 200 of them.
std::string chestNearTheStart() {
    Sections sections = without("[Transitions]");
    for (auto& [header, lines] : sections) {
        if (header == "[Players]") {
            lines = "-40 -250 0\n40 -250 0\n";
        }
    }
    return stageText(sections, "0 -2000") + chestBoss(-420);
}

// A game folder of the test's own; the island models are the generated ones.
class LevelCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("keelar-levels-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "World");
        // The exit leads on to a corridor further north that ends at the boss
        // who leaves the treasure chest, past the gate and close enough to
        // the start that the players are in its reach from the first.
        write("stage2.map", chestNearTheStart());
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& stage, const std::string& text) const {
        std::ofstream(folder_ / "World" / stage, std::ios::binary) << text;
    }

    CampaignCheck check(const Sections& stage1, const std::string& extra = "") const {
        write("stage1.map", stageText(stage1) + extra);
        return checkCampaign(folder_.string(), KEELAR_MODELS_DIR);
    }

    fs::path folder_;
};

std::vector<std::string> lines(const std::vector<LevelFault>& faults) {
    std::vector<std::string> out;
    for (const LevelFault& fault : faults) {
        out.push_back(fault.line());
    }
    return out;
}

std::string joined(const std::vector<LevelFault>& faults) {
    std::string text;
    for (const std::string& line : lines(faults)) {
        text += line + "\n";
    }
    return text;
}

TEST_F(LevelCheck, PassesAnEnclosedCorridorAndFollowsItsExit) {
    const CampaignCheck result = check(corridor);
    EXPECT_EQ(lines(result.faults), std::vector<std::string>{});
    EXPECT_EQ(result.stages, (std::vector<std::string>{"stage1.map", "stage2.map"}));
}

struct BrokenStage {
    const char* rule;
    Sections sections;
    // Text after the sections.
    std::string extra;
    const char* fault;
};

TEST_F(LevelCheck, NamesTheRuleEachBrokenStageBreaks) {
    const BrokenStage cases[] = {
        {"unknown type word", with("[Enemies]", "BasicShipZ 0 -100 0 1 Health 0\n"), "",
         "stage1.map: line 13: [Enemies] unknown type word \"BasicShipZ\""},
        {"unknown drop word", with("[Enemies]", "BasicShipS 0 -100 0 1 Gold 0\n"), "",
         "[Enemies] unknown drop word \"Gold\""},
        {"unknown section", corridor, "[Enemy]\nBasicShipS 0 -100 0 1 none 0\n\n",
         "unknown section [Enemy]"},
        {"gate number that names no gate",
         with("[Transitions]", "-100 -650 100 -550 7 stage2.map\n"), "",
         "[Transitions] gate number 7 names no gate"},
        {"guard whose gate does not exist yet", without("[Gates]"),
         "[Gates]\n1 BasicGate 0 -300 0 1 1 0\n\n",
         "[Enemies] guards gate 1, which does not exist yet"},
        {"transition naming no file", with("[Transitions]", "-100 -650 100 -550 1\n"), "",
         "[Transitions] names no file"},
        {"transition naming a missing file",
         with("[Transitions]", "-100 -650 100 -550 1 stage9.map\n"), "",
         "[Transitions] names stage9.map, which is not in World/"},
        {"island box that misses its model's shore",
         with("[Islands]",
              "island05.x -300 -300 -500 -700 -100 100 0\n"
              "island11.x 300 -300 100 -700 500 100 0\n"
              "island14.x 0 220 -200 100 200 340 0\n"),
         "", "island05.x: the box (-200, -400) to (200, 400) around the island does not match"},
        {"gate that can be sailed around",
         with("[Islands]",
              "island11.x -300 -300 -500 -700 -100 100 0\n"
              "island11.x 400 -300 200 -700 600 100 0\n"
              "island14.x 0 220 -200 100 200 340 0\n"),
         "", "a ship can reach the exit from the start without passing a closed gate"},
        {"walls with a gap",
         with("[Islands]",
              "island11.x -300 -300 -500 -700 -100 100 0\n"
              "island11.x 300 -300 100 -700 500 100 0\n"),
         "", "the islands leave a gap"},
        {"exit no way leads to", corridor, "[Islands]\nisland14.x 0 -440 -200 -560 200 -320 0\n\n",
         "no way leads from the start to the exit, even with every gate open"},
        {"second guard that does not matter",
         with("[Enemies]", "BasicShipS 0 -100 0 1 Health 0\nBasicShipB 50 -150 0 1 none 0\n"), "",
         "opens as soon as its first guard ship sinks"},
        {"locks no guard can take", without("[Enemies]"),
         "[Gates]\n1 BasicGate 0 -300 0 2 1 0\n\n[Bosses]\nFortress 0 -100 0 1\n\n", "never opens"},
        {"tower as a guard", corridor, "[Buildings]\nBasicTower -150 1 -300 0 1\n\n",
         "towers and the cannon boss never unlock gates"},
        {"crate on land", corridor, "[Pickups]\nHealth -300 -300 0\n\n",
         "the health_crate.x at (-300, -300) lies on land"},
        {"line longer than the game reads", corridor, std::string(300, '#') + "\n",
         "line 22: longer than the 255 characters the game reads"},
        {"exit with swapped corners", with("[Transitions]", "-100 -550 100 -650 1 stage2.map\n"),
         "", "box's first corner is not the smaller one"},
    };
    for (const BrokenStage& c : cases) {
        const std::string faults = joined(check(c.sections, c.extra).faults);
        EXPECT_NE(faults.find(c.fault), std::string::npos)
            << c.rule << ": expected \"" << c.fault << "\" among\n"
            << faults;
    }
}

// For each boss the way on passes within its reach: the players cannot get
// to the exit, nor sink the boss that leaves the chest, keeping out of it.
TEST_F(LevelCheck, TheWayOnPassesWithinEveryBosssReach) {
    // The chest's boss at the corridor's far end, shut in by a gate only the
    // ram opens, and the ram at the start.
    const auto berth = [](int gateZ) {
        Sections s = without("[Transitions]");
        std::erase_if(s, [](const auto& section) { return section.first == "[Enemies]"; });
        for (auto& [header, lines] : s) {
            if (header == "[Gates]") {
                lines = "1 BasicGate 0 " + std::to_string(gateZ) + " 0 3 0 0\n";
            }
        }
        return stageText(s, "0 -2000") + "[Pickups]\nRam 0 -100 0\n\n" + chestBoss(-600);
    };
    const std::string chestNear = chestNearTheStart();
    const struct {
        const char* what;
        std::string stage1Extra;
        std::string stage2;
        const char* fault;  // empty for none
    } cases[] = {
        {"the boss ship in the corridor", "[Bosses]\nIncinerate 0 -150 0 0\n\n", chestNear, ""},
        {"the boss ship off the way, behind the start", "[Bosses]\nIncinerate 0 500 0 0\n\n",
         chestNear,
         "stage1.map: the way to the exit passes outside the reach of the fire_boss.x at (0, 500) "
         "(reach 250)"},
        {"the chest's boss up the corridor, sunk from its far end", "",
         stageText(without("[Transitions]"), "0 -2000") + chestBoss(-600),
         "stage2.map: the way to the chest passes outside the reach of the water_boss.x at (0, "
         "-2600) (reach 200)"},
        {"the chest's boss behind a gate rammed from within its reach", "", berth(-500), ""},
        {"and behind one rammed from beyond it", "", berth(-300),
         "stage2.map: the way to the chest passes outside the reach"},
    };
    for (const auto& c : cases) {
        write("stage2.map", c.stage2);
        const std::string faults = joined(check(corridor, c.stage1Extra).faults);
        if (*c.fault == '\0') {
            EXPECT_EQ(faults, "") << c.what;
        } else {
            EXPECT_NE(faults.find(c.fault), std::string::npos)
                << c.what << ": expected \"" << c.fault << "\" among\n"
                << faults;
        }
    }
}

// A campaign whose last stage leads back to its first, or whose first names
// itself, is followed round once and the check ends.
TEST_F(LevelCheck, FollowsACampaignThatLeadsBackRoundOnceAndEnds) {
    const Watchdog watchdog("the level check of a campaign in a loop", std::chrono::seconds(60));
    const Sections backToTheFirst = with("[Transitions]", "-100 -650 100 -550 1 stage1.map\n");
    write("stage2.map", stageText(backToTheFirst, "0 -2000"));
    const CampaignCheck round = check(corridor);
    EXPECT_EQ(round.stages, (std::vector<std::string>{"stage1.map", "stage2.map"}));
    EXPECT_EQ(lines(round.faults), std::vector<std::string>{});
    EXPECT_EQ(check(backToTheFirst).stages, std::vector<std::string>{"stage1.map"});
}

// A box is off its model's shore once an edge strays more than 12 % of the
// island's half size, on any side.
TEST_F(LevelCheck, AnIslandBoxIsFaultedOnlyBeyondTheTolerance) {
    std::string error;
    const std::optional<SeaRect> shore =
        waterlineOutline(std::string(KEELAR_MODELS_DIR) + "/island11.x", error);
    ASSERT_TRUE(shore.has_value()) << error;
    const float x = 0.12f * (shore->maxX - shore->minX) / 2;
    const float z = 0.12f * (shore->maxZ - shore->minZ) / 2;
    const struct {
        const char* edge;
        SeaRect by;  // moves of minX, minZ, maxX, maxZ in shares of the tolerance
        bool faulted;
    } cases[] = {
        {"west, just within", {-0.9f, 0, 0, 0}, false},
        {"west, just beyond", {-1.1f, 0, 0, 0}, true},
        {"north, just within", {0, 0.9f, 0, 0}, false},
        {"north, just beyond", {0, 1.1f, 0, 0}, true},
        {"east, just within", {0, 0, 0.9f, 0}, false},
        {"east, just beyond", {0, 0, 1.1f, 0}, true},
        {"south, just within", {0, 0, 0, -0.9f}, false},
        {"south, just beyond", {0, 0, 0, -1.1f}, true},
    };
    for (const auto& c : cases) {
        // The first island of the corridor, at (-300, -300).
        const auto at = [](float base, float edge, float move, float tolerance) {
            return std::to_string(base + edge + move * tolerance);
        };
        const std::string island = "island11.x -300 -300 " + at(-300, shore->minX, c.by.minX, x) +
                                   " " + at(-300, shore->minZ, c.by.minZ, z) + " " +
                                   at(-300, shore->maxX, c.by.maxX, x) + " " +
                                   at(-300, shore->maxZ, c.by.maxZ, z) + " 0\n";
        Sections sections = corridor;
        sections[0].second = island +
                             "island11.x 300 -300 100 -700 500 100 0\n"
                             "island14.x 0 220 -200 100 200 340 0\n";
        const std::string faults = joined(check(sections).faults);
        EXPECT_EQ(faults.find("line 5: island11.x: the box") != std::string::npos, c.faulted)
            << c.edge << ":\n"
            << faults;
    }
}

// The gate the exit shuts behind the players stands on into the next stage
// and closes its southern end.
TEST_F(LevelCheck, CountsTheGateTheExitShutsBehindThePlayers) {
    write("stage2.map",
          "[Offset]\n0 -600\n\n"
          "[Islands]\n"
          "island11.x -300 -300 -500 -700 -100 100 0\n"
          "island11.x 300 -300 100 -700 500 100 0\n\n"
          "[Players]\n-40 -100 0\n40 -100 0\n\n"
          "[Bosses]\nOverboard 0 -250 0 0\n\n");
    Sections sections = with("[Transitions]", "-100 -690 100 -620 2 stage2.map\n");
    sections.insert(sections.begin() + 2, {"[Gates]", "2 TransitionGateOpen 0 -600 0 0 1 0\n"});
    EXPECT_EQ(lines(check(sections).faults), std::vector<std::string>{});

    sections.back().second = "-100 -690 100 -620 0 stage2.map\n";
    EXPECT_EQ(lines(check(sections).faults),
              std::vector<std::string>{"stage2.map: the islands leave a gap: from the start a ship "
                                       "reaches the open sea around the stage"});
}

}  // namespace
