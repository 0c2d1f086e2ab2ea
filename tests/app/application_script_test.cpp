#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/application.h"
#include "formats/input_script.h"
#include "game/game_world.h"
#include "platform/win32/scripted_platform.h"
#include "render/texture_manager.h"
#include "support/watchdog.h"
#include "ui/pixel_fixture.h"

namespace {

// The whole program as a player drives it: keys come from a script through the
// platform, as in the game, not from a test's own input source.
class ScriptedApplication : public testing::Test {
  protected:
    // The observer, if any, watches every pass.
    void play(const char* text, PassObserver* observer = nullptr) {
        InputScript script;
        ScriptError error;
        ASSERT_TRUE(parseInputScript(text, script, error)) << error.message();
        enterScriptedMode(script, 1.0 / 60.0);
        const Watchdog watchdog("the scripted play", std::chrono::seconds(10));
        application = std::make_unique<Application>();
        application->setPassObserver(observer);
        // Bounded by the script's own length, so a fault shows as a failure in
        // about a second rather than a hang.
        const int passes = int((script.lastEventTime() + 1.0) * 60.0);
        for (int pass = 0; pass < passes && !application->isQuitSet(); ++pass) {
            application->runPass();
        }
    }
    void TearDown() override {
        if (application) {
            application->shutdown();
        }
        application.reset();
        TextureManager::instance().releaseAll();
        leaveScriptedMode();
    }

    pixels::WorkingFolder folder{"keelar_scripted"};
    std::unique_ptr<Application> application;
};

TEST_F(ScriptedApplication, KeysStartTheGameAndEscapeEndsIt) {
    play(
        "0.20 key tap RETURN\n"
        "0.40 key down U\n"
        "0.60 key down NUMPAD3\n"
        "0.70 key up U\n"
        "0.70 key up NUMPAD3\n"
        "1.50 key down ESCAPE\n");
    ASSERT_TRUE(application->isQuitSet());
    EXPECT_TRUE(application->isInGame());
    EXPECT_NE(application->gameWorld(), nullptr);
    EXPECT_EQ(application->exitCode(), 0);
}

TEST_F(ScriptedApplication, ClosingTheWindowInTheMenuGivesCodeZero) {
    play("0.50 window close\n");
    ASSERT_TRUE(application->isQuitSet());
    EXPECT_FALSE(application->isInGame());
    EXPECT_EQ(application->gameWorld(), nullptr);
    EXPECT_EQ(application->exitCode(), 0);
}

TEST_F(ScriptedApplication, HeldDownMovesTheMenuOnce) {
    play(
        "0.20 key down DOWN\n"
        "2.00 key up DOWN\n"
        "2.50 key tap UP\n"
        "2.60 key tap UP\n"
        "2.80 key tap RETURN\n"
        "3.00 key tap DOWN\n"
        "3.20 key tap RETURN\n");
    ASSERT_TRUE(application->isQuitSet()) << "quit confirmed";
    EXPECT_EQ(application->gameWorld(), nullptr);
}

// The world's clock is the time since the world began, taken between its
// updates: the counter's own, to the nanosecond, whatever waits came between
// (here the console key's, held over many passes).
TEST_F(ScriptedApplication, TheWorldsClockKeepsTheCountersTimeSinceTheGameBegan) {
    InputScript script;
    ScriptError error;
    ASSERT_TRUE(
        parseInputScript("0.20 key tap RETURN\n"
                         "0.40 key down U\n"
                         "0.40 key down NUMPAD3\n"
                         "0.50 key up U\n"
                         "0.50 key up NUMPAD3\n"
                         "1.00 key down OEM_3\n"
                         "1.30 key up OEM_3\n"
                         "2.00 key tap OEM_3\n",
                         script, error))
        << error.message();
    enterScriptedMode(script, 1.0 / 60.0);
    const Watchdog watchdog("the scripted play", std::chrono::seconds(10));
    application = std::make_unique<Application>();
    double begun = -1.0;
    for (int pass = 0; pass < 200 && !application->isQuitSet(); ++pass) {
        application->runPass();
        if (begun < 0.0 && application->gameWorld() != nullptr) {
            begun = virtualClockSeconds();
        }
    }
    ASSERT_GE(begun, 0.0) << "the game started";
    EXPECT_EQ(application->gameWorld()->clock().now(),
              std::llround((virtualClockSeconds() - begun) * GameClock::ticksPerSecond));
}

// When, on the virtual clock, frames were drawn.
struct DrawTimes : PassObserver {
    std::vector<double> times;
    void stepStarting(PassStep step) override {
        if (step == PassStep::Draw) {
            times.push_back(virtualClockSeconds());
        }
    }
    int between(double from, double to) const {
        return static_cast<int>(std::count_if(times.begin(), times.end(),
                                              [&](double t) { return t >= from && t < to; }));
    }
};

constexpr const char* intoTheGame =
    "0.20 key tap RETURN\n"
    "0.40 key down U\n"
    "0.40 key down NUMPAD3\n"
    "0.50 key up U\n"
    "0.50 key up NUMPAD3\n";

// The watcher outlives the application's shutdown, which it sees too.
class ScriptedWindow : public ScriptedApplication {
  protected:
    DrawTimes draws;
};

TEST_F(ScriptedWindow, AMinimisedGamePausesAndDrawsNothingUntilItIsBack) {
    play((std::string(intoTheGame) + "1.00 window minimize\n2.00 window restore\n").c_str(),
         &draws);
    ASSERT_TRUE(application->isInGame());
    EXPECT_GT(draws.between(0.6, 1.0), 20);
    EXPECT_EQ(draws.between(1.05, 2.0), 0) << "a minimised window was drawn";
    EXPECT_GT(draws.between(2.05, 3.0), 50);
    EXPECT_TRUE(application->gameWorld()->isPaused()) << "back, but paused until the pause key";
}

TEST_F(ScriptedWindow, LosingTheFocusPausesTheGameWhichGoesOnDrawing) {
    play((std::string(intoTheGame) + "1.00 window deactivate\n1.50 window activate\n").c_str(),
         &draws);
    ASSERT_TRUE(application->isInGame());
    EXPECT_TRUE(application->gameWorld()->isPaused());
    EXPECT_GT(draws.between(1.05, 1.5), 20) << "the paused picture is shown";
}

// The world's clock after each update, while the game's own loop times
// the passes; nothing is drawn, so half a minute of them goes quickly.
struct WorldClocks : PassObserver {
    explicit WorldClocks(const std::unique_ptr<Application>& app) : application(app) {}
    bool wantsDraw() override { return false; }
    void stepDone(PassStep step) override {
        if (step == PassStep::Update && application->gameWorld() != nullptr) {
            ticks.push_back(application->gameWorld()->clock().now());
        }
    }
    const std::unique_ptr<Application>& application;
    std::vector<std::int64_t> ticks;
};

// Thirty seconds paused by the pause key: the clock stands still, and the
// pass after the next press moves it by one pass, not by the pause.
class ScriptedPause : public ScriptedApplication {
  protected:
    WorldClocks clocks{application};
};

TEST_F(ScriptedPause, AfterThirtySecondsTheWorldIsHandedOneOrdinaryPass) {
    play((std::string(intoTheGame) + "1.00 key tap P\n31.00 key tap P\n").c_str(), &clocks);
    ASSERT_TRUE(application->gameWorld()->clock().now() > 0) << "the game went on";
    const std::vector<std::int64_t>& t = clocks.ticks;
    std::int64_t longest = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        longest = std::max(longest, t[i] - t[i - 1]);
    }
    const std::int64_t pass = GameClock::ticksPerSecond / 60;
    EXPECT_GT(longest, 0) << "the world's clock never moved";
    EXPECT_LE(longest, pass + pass / 10) << "a pass was handed the pause";
    const auto still = std::count(t.begin(), t.end(), t[t.size() / 2]);
    EXPECT_GT(still, 29 * 60) << "the clock moved while paused";
}

}  // namespace
