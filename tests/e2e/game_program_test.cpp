#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "game_folder.h"
#include "runner_process.h"
#include "scenario.h"

#ifndef KEELAR_PROGRAM_PATH
#error "the tests' build names the game's program in KEELAR_PROGRAM_PATH"
#endif

namespace {

// No display, as on a server or in a terminal of its own; Wayland's client
// library looks for its socket in a folder that exists, so it stays quiet.
EnvironmentChanges noDisplay(const std::string& runtimeFolder) {
    return {{"SDL_VIDEODRIVER", std::nullopt},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"XDG_RUNTIME_DIR", runtimeFolder}};
}

// The game itself, by default with no display to open: whatever gets as far as
// a window fails on its own.
ProcessResult runGame(const std::vector<std::string>& args, const std::string& cwd,
                      const EnvironmentChanges& environment = noDisplay("/tmp")) {
    return runProgram(KEELAR_PROGRAM_PATH, args, cwd, environment);
}

TEST(GameProgram, VersionAndHelp) {
    const ProcessResult version = runGame({"--version"}, ".");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "keelar " KEELAR_VERSION "\n");
    const ProcessResult help = runGame({"-h"}, ".");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data DIR"), std::string::npos) << help.out;
}

// A command line the game cannot use ends it with one line and exit code 2,
// before it opens a window or starts its log.
TEST(GameProgram, RefusesACommandLineItCannotUse) {
    GameFolder folder;
    folder.write("mod/Models/ship.x", "xof 0303txt 0032\n");
    folder.write("lower/world/STAGE1.MAP", "[Players]\n0 0 0\n100 0 0\n");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"-x"}, "keelar: unknown option '-x' (see --help)"},
        {{"--data"}, "keelar: --data needs a value (see --help)"},
        {{"--data="}, "keelar: --data needs a game folder (see --help)"},
        {{"stage2.map"}, "keelar: unexpected argument 'stage2.map' (see --help)"},
        {{"--data=mod"}, "mod: not a game folder: it has no World/stage1.map"},
        {{"--data", "nowhere"}, "nowhere: not a game folder: no such folder"},
        {{"--data=lower/world/STAGE1.MAP"},
         "lower/world/STAGE1.MAP: not a game folder: not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult result = runGame(c.args, folder.path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errLines(), std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(folder.exists("log.htm"));
    EXPECT_FALSE(folder.exists("mod/log.htm"));
}

// Without a display the game would play unseen until killed: it says so in one
// line and ends with code 1 instead, before it starts its log.
TEST(GameProgram, WithNoDisplayToOpenItSaysSoAndEnds) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("lower/world/STAGE1.MAP", openSeaStage);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        EnvironmentChanges environment;
        std::string line;
    };
    const Case cases[] = {
        {"no display at all",
         {},
         noDisplay(folder.path()),
         "keelar: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"a game folder found in another letter case",
         {"--data=lower"},
         noDisplay(folder.path()),
         "keelar: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"the offscreen driver without EGL",
         {},
         {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_VIDEO_EGL_DRIVER", folder / "no-libEGL.so"}},
         "keelar: no display to open: no OpenGL for it: Could not load EGL library"},
        {"a driver that cannot start",
         {},
         {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":65000"}},
         "keelar: no display to open: x11 not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult result = runGame(c.args, folder.path(), c.environment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errLines(), std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(folder.exists("log.htm"));
    EXPECT_FALSE(folder.exists("lower/log.htm"));
}

// A hang-up or a quit from the terminal ends the game as a termination does:
// through its window's close, its log closed, nothing leaked, exit code 0.
TEST(GameProgram, HangUpQuitOrTerminationEndsTheGameWithItsLogClosed) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        GameFolder folder;
        folder.write("World/stage1.map", openSeaStage);
        // The test's own offscreen driver; no intro, so the menu runs at once.
        ChildProgram game(KEELAR_PROGRAM_PATH, {}, folder.path());
        ASSERT_TRUE(game.waitUntilItCatches({SIGTERM, SIGHUP, SIGQUIT}));
        game.sendSignal(signal);
        const ProcessResult result = game.finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
        const std::string log = folder.read("log.htm");
        EXPECT_TRUE(log.ends_with("</html>\n")) << log;
    }
}

}  // namespace
