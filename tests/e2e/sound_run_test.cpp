#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scenario.h"
#include "sound_capture.h"

namespace {

namespace fs = std::filesystem;

// The runner's audio goes to a file through SDL's disk driver, which writes
// about ten times faster than real time: the run's few seconds of real time
// leave many seconds of output to tell apart.
class DiskOutput {
  public:
    explicit DiskOutput(const std::string& path) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        setenv("SDL_AUDIO_FREQUENCY", "48000", 1);
        setenv("SDL_AUDIO_CHANNELS", "2", 1);
    }
    ~DiskOutput() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;
};

// A menu long enough to be heard, then the game; both players fire broadsides
// and player 1 the shotgun a little after it starts.
constexpr const char* menuThenBattle =
    "2.00 key tap RETURN\n"
    "2.30 key down U\n"
    "2.30 key down NUMPAD3\n"
    "2.40 key up U\n"
    "2.40 key up NUMPAD3\n"
    "4.00 key tap T\n"
    "4.00 key tap NUMPAD1\n"
    "4.60 key tap Y\n"
    "5.20 key tap U\n";

TEST(SoundRun, TheMenuThemeThenTheGameThemeThenTheShots) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    fs::create_directories(folder / "Audio");
    for (const char* bank : {"Keelar.xwb", "Keelar.xsb"}) {
        fs::copy_file(fs::path(KEELAR_GAME_PATH) / "Audio" / bank,
                      folder / ("Audio/" + std::string(bank)));
    }
    ProcessResult result;
    {
        DiskOutput output(folder / "run.raw");
        result = runScript(folder, menuThenBattle, {"--until", "7"});
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;

    Sound run, menu, game;
    std::string error;
    ASSERT_TRUE(readCapture(folder / "run.raw", 2, 48000, run, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Menu", menu, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Game", game, error)) << error;
    const float musicPeak = std::max(peakOf(menu), peakOf(game));

    // Half-second steps of one second each: the first that sounds like each theme,
    // and the first louder than the music ever is.
    double firstMenu = -1.0, firstGame = -1.0, firstShot = -1.0, menuAfterGame = -1.0;
    for (double at = 0.0; at + 1.0 <= run.seconds(); at += 0.5) {
        const Sound part = run.span(at, 1.0);
        if (peakOf(part) > 1.5f * musicPeak) {
            if (firstShot < 0.0) {
                firstShot = at;
            }
            continue;  // the shots drown the theme's shape
        }
        const double asMenu = likeness(part, menu);
        const double asGame = likeness(part, game);
        if (asMenu > 0.95 && asGame < 0.7) {
            if (firstMenu < 0.0) {
                firstMenu = at;
            }
            if (firstGame >= 0.0 && menuAfterGame < 0.0) {
                menuAfterGame = at;
            }
        }
        if (asGame > 0.95 && asMenu < 0.7 && firstGame < 0.0) {
            firstGame = at;
        }
    }
    ASSERT_GE(firstMenu, 0.0) << "the menu theme was not heard";
    ASSERT_GE(firstGame, 0.0) << "the game theme was not heard";
    ASSERT_GE(firstShot, 0.0) << "no shot was heard";
    EXPECT_LT(firstMenu, firstGame);
    EXPECT_LT(firstGame, firstShot);
    EXPECT_LT(menuAfterGame, 0.0) << "the menu theme came back at " << menuAfterGame << " s";
}

}  // namespace
