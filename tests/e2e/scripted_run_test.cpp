#include "scripted_run.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "formats/input_script.h"
#include "platform/win32/scripted_platform.h"
#include "render/texture_manager.h"
#include "ui/pixel_fixture.h"

namespace {

// Times kept for every pass grow with the run: only a timedemo keeps them.
TEST(ScriptedRun, KeepsPassTimesOnlyForATimedemo) {
    for (bool timedemo : {false, true}) {
        SCOPED_TRACE(timedemo ? "timedemo" : "plain run");
        const pixels::WorkingFolder folder{"keelar_scripted_run"};
        InputScript script;
        ScriptError error;
        ASSERT_TRUE(parseInputScript("", script, error));
        RunnerOptions options;
        options.timedemo = timedemo;
        const double until = 1.0;
        enterScriptedMode(script, options.step, until);
        {
            ScriptedRun run(options, until);
            Application app;
            EXPECT_TRUE(run.run(app));
            app.shutdown();
            EXPECT_GT(run.passes(), 50);
            const std::size_t kept = timedemo ? std::size_t(run.passes()) : 0;
            EXPECT_EQ(run.drawSeconds().size(), kept);
            EXPECT_EQ(run.updateSeconds().size(), kept);
        }
        TextureManager::instance().releaseAll();
        leaveScriptedMode();
    }
}

}  // namespace
