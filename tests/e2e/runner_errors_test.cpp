#include <gtest/gtest.h>

#include "game_folder.h"
#include "runner_process.h"
#include "scenario.h"

namespace {

TEST(RunnerErrors, EachFaultEndsTheRunWithOneLineNamingIt) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("good.txt", "0.10 key tap RETURN\n");
    folder.write("bad.txt", "0.10 key tap RETURN\n0.20 key squash Q\n");
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"bad.txt"}, "bad.txt: line 2"},
        {{"absent.txt"}, "absent.txt"},
        {{"World"}, "World: is a folder"},
        {{"good.txt", "--data", "no-such-folder"}, "no-such-folder"},
        {{"good.txt", "--dump", "no-such-folder/end.json"}, "no-such-folder/end.json"},
        {{"good.txt", "--dump-at", "1:World"}, "World: is a folder"},
        {{"good.txt", "--shot-at", "1:no-such-folder/shot.png"}, "no-such-folder/shot.png"},
        {{"good.txt", "--step", "0"}, "--step"},
        {{"good.txt", "--warp"}, "--warp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult result = runRunner(c.args, folder.path());
        EXPECT_NE(result.exitCode, 0);
        const std::vector<std::string> lines = result.errLines();
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(folder.exists("log.htm")) << "no fault may get as far as starting the game";
}

TEST(RunnerErrors, HelpDescribesTheCommandLine) {
    const ProcessResult result = runRunner({"--help"}, ".");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--data", "--step", "--until", "--seed", "--dump", "--dump-at",
                               "--shot-at", "--no-draw", "--timedemo"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
