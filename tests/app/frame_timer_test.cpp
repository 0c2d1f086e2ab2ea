#include <gtest/gtest.h>

#include "app/frame_timer.h"
#include "formats/input_script.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"

namespace {

// The scripted clock moves one step per pass of the main loop and nowhere
// else, so every reading is known in advance.
class ScriptedFrameTimer : public testing::Test {
  protected:
    void enter(double step) { ASSERT_TRUE(enterScriptedMode(InputScript{}, step, 1e6)); }
    void TearDown() override { leaveScriptedMode(); }

    static void passes(int count) {
        for (int i = 0; i < count; ++i) {
            Message message;
            peekMessage(message);
        }
    }
};

struct PassCase {
    double step;
    int passes;
};

TEST_F(ScriptedFrameTimer, ElapsedIsTheCounterTimeSinceStartUnclamped) {
    // A pass of two seconds is what a stalled frame looks like: nothing cuts it short.
    const PassCase cases[] = {{1.0 / 60.0, 1}, {1.0 / 60.0, 3}, {0.25, 3}, {2.0, 1}, {2.0, 4}};
    for (const PassCase& c : cases) {
        enter(c.step);
        FrameTimer timer;
        passes(2);  // the timer's start need not be the clock's
        const double startedAt = virtualClockSeconds();
        timer.start();
        passes(c.passes);
        const double expected = virtualClockSeconds() - startedAt;
        EXPECT_NEAR(expected, c.step * c.passes, 1e-6) << "the clock itself";
        EXPECT_NEAR(timer.elapsed(), expected, 1e-6) << c.step << " s times " << c.passes;
        leaveScriptedMode();
    }
}

TEST_F(ScriptedFrameTimer, ReadingDoesNotRestartTheTimer) {
    enter(0.5);
    FrameTimer timer;
    timer.start();
    passes(1);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f) << "a second read in the same pass";
    passes(2);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.5f);
    timer.start();
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.0f);
}

TEST_F(ScriptedFrameTimer, ATimerNeverStartedReadsAsLongExpired) {
    enter(1.0 / 60.0);
    FrameTimer timer;
    // The counter starts an hour into the machine's uptime.
    EXPECT_NEAR(timer.elapsed(), 3600.0f, 1e-3f);
    passes(60);
    EXPECT_NEAR(timer.elapsed(), 3601.0f, 1e-3f);
}

}  // namespace
