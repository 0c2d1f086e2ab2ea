#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// Hunting enemies, random crates and rocks: the AI, the projectiles and the C
// library's random numbers all take part.
constexpr const char* busyStage =
    "[Offset]\n0 0\n\n"
    "[Enemies]\nBasicShipS 150 -100 0 0 Health 1\nBasicShipB -100 -150 0 0 Ammo 1\n\n"
    "[Pickups]\nRandom 0 -200 0\nRandom 50 -200 0\n\n"
    "[Environment]\nRock 300 -300 0\nRock -300 -300 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n";

constexpr const char* busyScript =
    "1.00 key down W\n"
    "1.50 key tap T\n"
    "2.00 key down A\n"
    "2.20 key tap Y\n"
    "2.80 key up A\n"
    "3.00 key down UP\n"
    "3.10 key tap NUMPAD1\n"
    "4.00 key up W\n"
    "4.50 key up UP\n";

struct Outputs {
    std::string middle;
    std::string end;
    std::string log;
};

// The runs go side by side, each in a folder of its own.
class BusyGame {
  public:
    explicit BusyGame(const std::vector<std::string>& extra) {
        folder_.write("World/stage1.map", busyStage);
        std::vector<std::string> args = {"--until",         "6",      "--seed",  "3", "--dump-at",
                                         "2.5:middle.json", "--dump", "end.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        runner_ = startScript(folder_, std::string(startGameScript) + busyScript, args);
    }

    Outputs finish() {
        const ProcessResult result = runner_->finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return {folder_.read("middle.json"), folder_.read("end.json"), folder_.read("log.htm")};
    }

  private:
    GameFolder folder_;
    std::unique_ptr<ChildProgram> runner_;
};

// Drawing costs most of a run, so one run draws: it must match an undrawn one,
// which must match its twin, so every run of the script gives the same game.
TEST(Determinism, OneScriptTwiceGivesByteIdenticalDumpsAndLogs) {
    BusyGame runs[] = {BusyGame({"--no-draw"}), BusyGame({"--no-draw"}), BusyGame({})};
    const Outputs first = runs[0].finish();
    const Outputs second = runs[1].finish();
    ASSERT_FALSE(first.end.empty());
    EXPECT_EQ(first.middle, second.middle);
    EXPECT_EQ(first.end, second.end);
    // Both stamps come from the run's fixed calendar, so the log repeats too.
    EXPECT_NE(first.log.find("Log Ended 09:05:00 01/04/2007"), std::string::npos) << first.log;
    EXPECT_EQ(first.log, second.log);

    // Drawing must not change the game.
    const Outputs drawn = runs[2].finish();
    EXPECT_EQ(drawn.middle, first.middle);
    EXPECT_EQ(drawn.end, first.end);
    EXPECT_EQ(drawn.log, first.log);
}

}  // namespace
