#include "platform/win32/scripted_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/input_codes.h"
#include "platform/win32/clock.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/messages.h"
#include "platform/xinput/controller.h"

namespace {

constexpr double step = 1.0 / 60.0;

bool held(int code) {
    return (asyncKeyState(code) & 0x8000) != 0;
}

// The waits below end once the script says so; these caps make one that never
// ends fail at once instead of hanging. A poll beyond the free ones moves the
// clock by the poll step, so a minute of polling is 60000 polls.
constexpr long pollCap = 60'000 + scriptedFreePollsPerPass;
constexpr int passCap = 60 * 60;

// Polls until the condition fails; false if it still holds at the cap.
template <class Condition>
bool pollWhile(Condition holds) {
    for (long polls = 0; polls < pollCap; ++polls) {
        if (!holds()) {
            return true;
        }
    }
    return false;
}

InputScript parse(const std::string& text) {
    InputScript script;
    ScriptError error;
    EXPECT_TRUE(parseInputScript(text, script, error)) << error.message();
    return script;
}

class ScriptedPlatformTest : public ::testing::Test {
  protected:
    void TearDown() override { leaveScriptedMode(); }

    void enter(const std::string& text, double end = -1.0) {
        ASSERT_TRUE(enterScriptedMode(parse(text), step, end));
    }

    // One pass of the game's loop as far as the platform sees it.
    void pass() {
        Message message;
        if (peekMessage(message)) {
            dispatchMessage(message);
        }
    }
    // Passes until the condition fails; false if it still holds at the cap.
    template <class Condition>
    bool passWhile(Condition holds) {
        for (int passes = 0; passes < passCap; ++passes) {
            if (!holds()) {
                return true;
            }
            pass();
        }
        return false;
    }
};

// What one pass of a game records: every source of input and time it reads.
struct Sample {
    std::int64_t counter;
    double clock;  // the same instant as the counter, in script seconds
    bool w, space, grave;
    std::uint32_t pad0Result, pad1Result;
    ControllerState pad0, pad1;
    bool operator==(const Sample& o) const {
        return counter == o.counter && w == o.w && space == o.space && grave == o.grave &&
               pad0Result == o.pad0Result && pad1Result == o.pad1Result &&
               pad0.packetNumber == o.pad0.packetNumber &&
               pad0.gamepad.buttons == o.pad0.gamepad.buttons &&
               pad0.gamepad.thumbLX == o.pad0.gamepad.thumbLX &&
               pad0.gamepad.thumbLY == o.pad0.gamepad.thumbLY &&
               pad0.gamepad.leftTrigger == o.pad0.gamepad.leftTrigger &&
               pad1.gamepad.buttons == o.pad1.gamepad.buttons;
    }
};

const char* const busyScript =
    "0.10 key down W\n"
    "0.20 pad 0 connect\n"
    "0.20 pad 0 button A down\n"
    "0.25 pad 0 lx -32768\n"
    "0.25 pad 0 ly 32767\n"
    "0.30 pad 0 lt 200\n"
    "0.30 key tap SPACE\n"
    "0.40 pad 1 connect\n"
    "0.40 pad 1 button START down\n"
    "0.50 key up W\n"
    "0.50 pad 0 button A up\n"
    "0.55 key down OEM_3\n"
    "0.70 key up OEM_3\n"
    "0.80 pad 0 disconnect\n";

TEST_F(ScriptedPlatformTest, TheSameScriptGivesTheSameRunTwice) {
    std::vector<Sample> runs[2];
    for (auto& run : runs) {
        enter(busyScript);
        for (int i = 0; i < 70; ++i) {
            pass();
            Sample s{};
            s.counter = performanceCounter();
            s.clock = virtualClockSeconds();
            s.w = held('W');
            s.space = held(' ');
            s.grave = held(0xC0);
            if (s.grave) {
                ASSERT_TRUE(pollWhile([] { return held(0xC0); }));
            }
            s.pad0Result = controllerState(0, &s.pad0);
            s.pad1Result = controllerState(1, &s.pad1);
            run.push_back(s);
        }
        leaveScriptedMode();
    }
    EXPECT_TRUE(runs[0] == runs[1]);

    // And the run is the script: spot checks against the event times.
    const std::vector<Sample>& run = runs[0];
    int spacePasses = 0;
    bool sawPadState = false;
    for (const Sample& s : run) {
        const double t = s.clock;
        if (t < 0.55) {
            EXPECT_EQ(s.w, t >= 0.1 && t < 0.5) << t;
            EXPECT_EQ(s.pad0Result == ControllerOk, t >= 0.2) << t;
        }
        spacePasses += s.space;
        if (s.pad0Result == ControllerOk && t >= 0.3 && t < 0.5) {
            sawPadState = true;
            EXPECT_EQ(s.pad0.gamepad.buttons, gamepad::A);
            EXPECT_EQ(s.pad0.gamepad.thumbLX, -32768);
            EXPECT_EQ(s.pad0.gamepad.thumbLY, 32767);
            EXPECT_EQ(s.pad0.gamepad.leftTrigger, 200);
        }
        if (t >= 0.45 && t < 0.8) {
            EXPECT_EQ(s.pad1.gamepad.buttons, gamepad::Start);
        }
    }
    EXPECT_TRUE(sawPadState);
    EXPECT_EQ(spacePasses, 1);  // a tap lasts one pass
    EXPECT_EQ(run.back().pad0Result, ControllerNotConnected);
}

TEST_F(ScriptedPlatformTest, AnOrdinaryPassMeasuresExactlyOneStep) {
    enter("0 key down A\n");
    for (int i = 0; i < 5; ++i) {
        const std::int64_t start = performanceCounter();
        pass();
        for (int key = 0; key < 40; ++key) {
            asyncKeyState(key);
        }
        ControllerState state;
        controllerState(0, &state);
        const std::int64_t elapsed = performanceCounter() - start;
        EXPECT_NEAR(static_cast<double>(elapsed) / performanceFrequency(), step, 1e-9);
    }
    EXPECT_EQ(scriptedPassCount(), 5);
    EXPECT_NEAR(virtualClockSeconds(), 5 * step, 1e-9);
}

// Timers the game never starts measure from the counter's zero and must read
// as long expired from the first pass, as on a machine that has been running.
TEST_F(ScriptedPlatformTest, TheCounterStartsAnHourIntoTheMachinesUptime) {
    enter("0 key down A\n");
    EXPECT_EQ(virtualClockSeconds(), 0.0);
    EXPECT_GE(static_cast<double>(performanceCounter()) / performanceFrequency(), 3600.0);
}

TEST_F(ScriptedPlatformTest, AWaitForAKeyReleaseEndsAtTheScriptsReleaseTime) {
    enter("0.05 key down RETURN\n7.25 key up RETURN\n");
    ASSERT_TRUE(passWhile([] { return !held(0x0D); }));
    long polls = 0;
    ASSERT_TRUE(pollWhile([&] {
        const bool down = held(0x0D);
        polls += down ? 1 : 0;
        return down;
    }));
    EXPECT_GE(virtualClockSeconds(), 7.25);
    EXPECT_LT(virtualClockSeconds(), 7.25 + 0.01);
    EXPECT_GT(polls, 0);
    EXPECT_TRUE(scriptFinished());
}

TEST_F(ScriptedPlatformTest, AWaitForAPadReleaseEndsAndSoDoesOneOnADisconnect) {
    enter(
        "0 pad 0 connect\n0.1 pad 0 button B down\n2 pad 0 button B up\n"
        "3 pad 0 button A down\n4 pad 0 disconnect\n");
    const auto padHolds = [](std::uint16_t bit) {
        ControllerState state;
        return controllerState(0, &state) == ControllerOk && (state.gamepad.buttons & bit) != 0;
    };
    ASSERT_TRUE(passWhile([&] { return !padHolds(gamepad::B); }));
    ASSERT_TRUE(pollWhile([&] { return padHolds(gamepad::B); }));
    EXPECT_GE(virtualClockSeconds(), 2.0);
    ASSERT_TRUE(passWhile([&] { return !padHolds(gamepad::A); }));
    ASSERT_TRUE(pollWhile([&] { return padHolds(gamepad::A); }));
    EXPECT_GE(virtualClockSeconds(), 4.0);
}

// A busy wait on the counter alone, with no pass and no input, must end too:
// counter reads beyond the free ones move the clock as key reads do.
TEST_F(ScriptedPlatformTest, ABusyWaitOnTheCounterEndsWithinOnePass) {
    enter("0 key down A\n");
    pass();
    const std::int64_t start = performanceCounter();
    const std::int64_t halfSecond = performanceFrequency() / 2;
    ASSERT_TRUE(pollWhile([&] { return performanceCounter() - start < halfSecond; }));
    EXPECT_EQ(scriptedPassCount(), 1);
    EXPECT_NEAR(virtualClockSeconds(), step + 0.5, 0.002);
}

TEST_F(ScriptedPlatformTest, NothingStaysHeldPastTheEndOfTheScript) {
    enter(
        "0 key down ESCAPE\n0 pad 1 connect\n0 pad 1 button Y down\n0 pad 1 rx 999\n"
        "9 key down Q\n",
        3.0);
    pass();
    ASSERT_TRUE(held(0x1B));
    ASSERT_TRUE(pollWhile([] { return held(0x1B); }));
    EXPECT_NEAR(virtualClockSeconds(), 3.0, 0.01);
    ControllerState state;
    ASSERT_EQ(controllerState(1, &state), ControllerOk);
    EXPECT_EQ(state.gamepad.buttons, 0);
    EXPECT_EQ(state.gamepad.thumbRX, 0);
    ASSERT_TRUE(passWhile([] { return virtualClockSeconds() < 10.0; }));
    EXPECT_FALSE(held('Q'));  // events after the end are dropped
    EXPECT_TRUE(scriptFinished());
}

TEST_F(ScriptedPlatformTest, AStepThatWouldStopTheClockIsRefused) {
    for (const double bad : {0.0, -0.5, std::nan(""), HUGE_VAL, 1e-300, 0.9e-9}) {
        EXPECT_FALSE(enterScriptedMode(InputScript{}, bad)) << bad;
        EXPECT_FALSE(inScriptedMode());
    }
}

// Its 64-bit nanoseconds end near 9.2e9 s: past that the clock would wrap.
TEST_F(ScriptedPlatformTest, TimesBeyondTheClocksLimitAreRefused) {
    const struct {
        double step;
        double end;
        const char* script;
    } cases[] = {
        {1e12, 10.0, ""},
        {1.0 / 60.0, 9.3e9, ""},
        {1.0 / 60.0, 1e308, ""},
        {1.0 / 60.0, std::nan(""), ""},
        {1.0 / 60.0, 10.0, "1e308 key tap A\n"},
        {1.0 / 60.0, -1.0, "999999999.5 key tap A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.end << " " << c.script);
        EXPECT_FALSE(enterScriptedMode(parse(c.script), c.step, c.end));
        EXPECT_FALSE(inScriptedMode());
    }
    EXPECT_TRUE(enterScriptedMode(parse("1e9 key tap A\n"), 1e9, 1e9));
}

TEST_F(ScriptedPlatformTest, TheMachinesOwnKeysAreIgnoredButAnInterruptStillQuits) {
    enter("");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&e);
    EXPECT_FALSE(held('A'));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Message message;
    ASSERT_TRUE(peekMessage(message));  // no window here, so straight to the quit message
    EXPECT_EQ(message.message, msg::Quit);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(ScriptedPlatformTest, TheCalendarIsFixed) {
    enter("");
    std::tm now{};
    ASSERT_TRUE(localCalendarTime(now));
    EXPECT_EQ(now.tm_year, 107);
    EXPECT_EQ(now.tm_mon, 3);
    EXPECT_EQ(now.tm_mday, 1);
    EXPECT_EQ(now.tm_hour, 9);
    EXPECT_EQ(now.tm_min, 5);
    EXPECT_EQ(now.tm_sec, 0);
    const std::time_t first = calendarTime();
    for (int i = 0; i < 100; ++i) {
        pass();
    }
    EXPECT_EQ(calendarTime(), first);
}

std::vector<Message> procedureSaw;

std::int64_t gameLikeProcedure(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                               std::int64_t lParam) {
    procedureSaw.push_back(Message{window, message, wParam, lParam});
    if (message == msg::Close) {
        destroyWindow(window);
        postQuitMessage(0);
        return 0;
    }
    return defaultWindowProcedure(window, message, wParam, lParam);
}

TEST_F(ScriptedPlatformTest, WindowEventsComeFromTheScript) {
    ASSERT_TRUE(registerWindowClass("ScriptedTest", gameLikeProcedure, ""));
    WindowDesc desc;
    desc.className = "ScriptedTest";
    WindowHandle window = createWindow(desc, nullptr);
    ASSERT_NE(window, nullptr);
    enter(
        "0.1 window deactivate\n0.1 window activate\n0.2 window minimize\n0.3 window restore\n"
        "0.4 window move begin\n0.5 window move end\n1 window close\n");
    procedureSaw.clear();
    int quits = 0;
    std::uint64_t exitCode = 99;
    for (int i = 0; i < 120; ++i) {
        Message message;
        if (peekMessage(message)) {
            if (message.message == msg::Quit) {
                ++quits;
                exitCode = message.wParam;
            }
            dispatchMessage(message);
        }
    }
    const std::vector<std::pair<std::uint32_t, std::uint64_t>> expected = {
        {msg::Activate, 0},
        {msg::Activate, 1},
        {msg::Size, sizeType::Minimized},
        {msg::Size, sizeType::Restored},
        {msg::EnterSizeMove, 0},
        {msg::ExitSizeMove, 0},
        {msg::Close, 0},
        {msg::Destroy, 0},
    };
    ASSERT_EQ(procedureSaw.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(procedureSaw[i].message, expected[i].first) << i;
        EXPECT_EQ(procedureSaw[i].wParam, expected[i].second) << i;
    }
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(unregisterWindowClass("ScriptedTest"));
}

}  // namespace
