#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "game_folder.h"
#include "runner_process.h"
#include "scenario.h"

namespace {

TEST(RunnerErrors, EachFaultEndsTheRunWithOneLineNamingIt) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("good.txt", "0.10 key tap RETURN\n");
    folder.write("bad.txt", "0.10 key tap RETURN\n0.20 key squash Q\n");
    folder.write("far.txt", "0.10 key tap RETURN\n1e308 key tap ESCAPE\n");
    // Outputs that would block, overwrite the script or write through a link.
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(link((folder / "good.txt").c_str(), (folder / "same.txt").c_str()), 0);
    ASSERT_EQ(symlink("good.txt", (folder / "link.json").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
        // 2 for a command line that cannot be used, 1 for what it names.
        int exitCode;
    };
    const Case cases[] = {
        {{"bad.txt"}, "bad.txt: line 2", 1},
        {{"absent.txt"}, "absent.txt", 1},
        {{"World"}, "World: is a folder", 1},
        {{"good.txt", "--data", "no-such-folder"}, "no-such-folder: not a game folder", 2},
        {{"good.txt", "--data=World"}, "World: not a game folder: it has no World/stage1.map", 2},
        {{"good.txt", "--dump", "no-such-folder/end.json"}, "no-such-folder/end.json", 1},
        {{"good.txt", "--dump-at", "1:World"}, "World: is a folder", 1},
        {{"good.txt", "--shot-at", "1:no-such-folder/shot.png"}, "no-such-folder/shot.png", 1},
        {{"good.txt", "--step", "0"}, "--step", 2},
        {{"good.txt", "--warp"}, "--warp", 2},
        {{"good.txt", "-x"}, "unknown option '-x'", 2},
        {{"good.txt", "--dump", "good.txt"}, "good.txt: is the input script", 1},
        {{"good.txt", "--dump-at", "1:same.txt"}, "same.txt: is the input script", 1},
        {{"good.txt", "--dump", "pipe.json"}, "pipe.json: is not a regular file", 1},
        {{"good.txt", "--dump", "link.json"}, "link.json: is a symbolic link, not a file", 1},
        // The virtual clock holds a billion seconds, and a run ends in at most
        // a billion passes: nothing beyond is taken, so every run ends.
        {{"good.txt", "--step", "1e12"},
         "--step wants a positive number of seconds from 1e-9 to 1e9",
         2},
        {{"good.txt", "--step", "1e-300"}, "not '1e-300'", 2},
        {{"good.txt", "--until", "9.3e9"}, "--until wants a number of seconds from 0 to 1e9", 2},
        {{"good.txt", "--until=1e308"}, "not '1e308'", 2},
        {{"far.txt"},
         "far.txt: line 2: an event at 1e+308 s, beyond the 1e9 s the virtual clock holds",
         2},
        {{"good.txt", "--step", "1e-9", "--until", "10"},
         "a step of 1e-09 s takes 1e+10 passes to reach 10 s, more than the 1e9 a run may take",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult result = runRunner(c.args, folder.path());
        EXPECT_EQ(result.exitCode, c.exitCode);
        const std::vector<std::string> lines = result.errLines();
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(folder.exists("log.htm")) << "no fault may get as far as starting the game";
    EXPECT_EQ(folder.read("good.txt"), "0.10 key tap RETURN\n");
}

// A screenshot whose file cannot take it: a device, which an output would
// replace, is refused before the run starts (a full disk while the game runs
// is RunEnd.AnOutputThatCannotBeWrittenWholeLeavesTheOldFileAndNoPart).
TEST(RunnerErrors, AScreenshotThatCannotBeWrittenIsNamedAndFailsTheRun) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("good.txt", "0.10 key tap RETURN\n");
    const ProcessResult result = runRunner({"good.txt", "--shot-at", "1:/dev/full"}, folder.path());
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = result.errLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "/dev/full: is not a regular file"), 1)
        << result.err;
}

TEST(RunnerErrors, VersionNamesTheGamesVersion) {
    const ProcessResult result = runRunner({"--version"}, ".");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "keelar-run " KEELAR_VERSION "\n");
    EXPECT_EQ(result.err, "");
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
