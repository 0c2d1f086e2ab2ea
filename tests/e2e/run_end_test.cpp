#include <gtest/gtest.h>

#include "scenario.h"

namespace {

TEST(RunEnd, EscapeOrClosingTheWindowEndsTheRunEarly) {
    struct Case {
        const char* event;
        bool quitRequested;
    };
    const Case cases[] = {
        {"1.00 key tap ESCAPE\n", true},
        {"1.00 window close\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        GameFolder folder;
        folder.write("World/stage1.map", openSeaStage);
        const ProcessResult result = runScript(
            folder, std::string(startGameScript) + c.event,
            {"--until", "8", "--no-draw", "--dump-at", "5:late.json", "--dump", "end.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const JsonValue end = folder.dump("end.json");
        EXPECT_EQ(end["mode"].text, "ended");
        EXPECT_EQ(end["quitRequested"].boolean, c.quitRequested);
        EXPECT_LT(end["clock"].number, 1.2);
        // A dump asked for after the end shows the state the run ended in.
        EXPECT_EQ(folder.read("late.json"), folder.read("end.json"));
    }
}

}  // namespace
