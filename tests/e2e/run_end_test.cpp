#include <gtest/gtest.h>

#include <filesystem>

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
        const ProcessResult result =
            runScript(folder, std::string(startGameScript) + c.event,
                      {"--until", "8", "--no-draw", "--dump-at", "5:late.json", "--dump-at",
                       "1e300:later.json", "--dump", "end.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const JsonValue end = folder.dump("end.json");
        EXPECT_EQ(end["mode"].text, "ended");
        EXPECT_EQ(end["quitRequested"].boolean, c.quitRequested);
        EXPECT_LT(end["clock"].number, 1.2);
        // A dump asked for after the end, however long after, shows the state
        // the run ended in.
        EXPECT_EQ(folder.read("late.json"), folder.read("end.json"));
        EXPECT_EQ(folder.read("later.json"), folder.read("end.json"));
    }
}

// No window is left to show a frame: a blank picture would pass for one.
TEST(RunEnd, AScreenshotAskedForAfterTheWindowClosedFailsTheRun) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, std::string(startGameScript) + "1.00 window close\n",
                  {"--until", "3", "--shot-at", "2:late.png", "--dump", "end.json"});
    EXPECT_EQ(result.exitCode, 1);
    // The folder has no textures: the other lines name those.
    std::vector<std::string> aboutTheShot;
    for (const std::string& line : result.errLines()) {
        if (line.find("late.png") != std::string::npos) {
            aboutTheShot.push_back(line);
        }
    }
    ASSERT_EQ(aboutTheShot.size(), 1u) << result.err;
    EXPECT_NE(aboutTheShot[0].find("late.png: no window left"), std::string::npos);
    EXPECT_FALSE(folder.exists("late.png"));
    EXPECT_EQ(folder.dump("end.json")["mode"].text, "ended");
}

// A window that cannot be made ends the run at once, and as a failure.
TEST(RunEnd, AWindowThatCannotBeMadeFailsTheRun) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("script.txt", startGameScript);
    const EnvironmentChanges cases[] = {
        {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_VIDEO_EGL_DRIVER", folder / "no-libEGL.so"}},
        {{"SDL_VIDEODRIVER", "no-such-driver"}},
    };
    for (const EnvironmentChanges& environment : cases) {
        SCOPED_TRACE(environment.back().second.value());
        const ProcessResult result = runProgram(
            KEELAR_RUN_PATH, {"script.txt", "--shot-at", "1:shot.png", "--dump", "end.json"},
            folder.path(), environment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Error: Window Creation Error"), std::string::npos) << result.err;
        EXPECT_FALSE(folder.exists("shot.png"));
        EXPECT_FALSE(folder.exists("end.json"));
    }
}

// Outputs are written whole or not at all: a disk that fills while they are
// written (here a limit on the size of the files the run may write, whose
// signal is ignored, as a full disk sends none) leaves what was there before
// and no part of the new file. The run's standard error goes through a pipe,
// which the limit does not cut short.
TEST(RunEnd, AnOutputThatCannotBeWrittenWholeLeavesTheOldFileAndNoPart) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("script.txt", startGameScript);
    folder.write("end.json", "the last run's dump\n");
    folder.write("shot.png", "the last run's shot\n");
    const ProcessResult result =
        runProgram("/bin/bash",
                   {"-c",
                    "set -o pipefail; trap '' XFSZ; "
                    "prlimit --fsize=200 -- \"$@\" 2>&1 >/dev/null | cat >&2",
                    "bash", KEELAR_RUN_PATH, "script.txt", "--until", "1", "--shot-at",
                    "1:shot.png", "--dump", "end.json"},
                   folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(folder.read("end.json"), "the last run's dump\n");
    EXPECT_EQ(folder.read("shot.png"), "the last run's shot\n");
    for (const char* output : {"end.json: cannot write the file: File too large",
                               "shot.png: cannot write the image: File too large"}) {
        EXPECT_NE(result.err.find(output), std::string::npos) << output << "\n" << result.err;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    }
}

}  // namespace
