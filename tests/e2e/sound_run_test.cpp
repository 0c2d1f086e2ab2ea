#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scenario.h"
#include "sound_capture.h"
#include "support/video_sound.h"

namespace {

namespace fs = std::filesystem;

// The runner's audio goes to a file through SDL's disk driver, in step with
// its virtual clock: the file holds the run's sound at the times it played.
class DiskOutput {
  public:
    explicit DiskOutput(const std::string& path) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        setenv("SDL_AUDIO_FREQUENCY", "48000", 1);
        setenv("SDL_AUDIO_CHANNELS", "2", 1);
    }
    ~DiskOutput() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;
};

// Runs the script on open sea with the generated banks, the sound going to
// run.raw in the folder.
ProcessResult runWithBanks(const GameFolder& folder, const std::string& script,
                           const std::vector<std::string>& args) {
    folder.write("World/stage1.map", openSeaStage);
    fs::create_directories(folder / "Audio");
    for (const char* bank : {"Keelar.xwb", "Keelar.xsb"}) {
        fs::copy_file(fs::path(KEELAR_GAME_PATH) / "Audio" / bank,
                      folder / ("Audio/" + std::string(bank)));
    }
    DiskOutput output(folder / "run.raw");
    return runScript(folder, script, args);
}

// A menu long enough to be heard, then the game; both players fire broadsides
// and player 1 the special weapon a little after it starts.
constexpr const char* menuThenBattle =
    "2.50 key tap RETURN\n"
    "2.80 key down U\n"
    "2.80 key down NUMPAD3\n"
    "2.90 key up U\n"
    "2.90 key up NUMPAD3\n"
    "5.00 key tap T\n"
    "5.00 key tap NUMPAD1\n"
    "5.60 key tap Y\n"
    "6.20 key tap U\n";

TEST(SoundRun, TheMenuThemeThenTheGameThemeThenTheShots) {
    GameFolder folder;
    ProcessResult result = runWithBanks(folder, menuThenBattle, {"--until", "8"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    Sound run, menu, game;
    std::string error;
    ASSERT_TRUE(readCapture(folder / "run.raw", 2, 48000, run, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Menu", menu, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Game", game, error)) << error;
    const float musicPeak = std::max(peakOf(menu), peakOf(game));
    const LoudnessShape menuShape(menu);
    const LoudnessShape gameShape(game);

    // The first quarter second louder than the music ever is.
    double firstShot = -1.0;
    for (double at = 0.0; at + 0.25 <= run.seconds() && firstShot < 0.0; at += 0.25) {
        if (peakOf(run.span(at, 0.25)) > 1.5f * musicPeak) {
            firstShot = at;
        }
    }
    // Seconds along the run, sixteen of them: the first that sounds like each theme.
    double firstMenu = -1.0, firstGame = -1.0, menuAfterGame = -1.0;
    const double every = std::max(0.5, run.seconds() / 16.0);
    for (double at = 0.0; at + 1.0 <= run.seconds(); at += every) {
        const Sound part = run.span(at, 1.0);
        if (peakOf(part) > 1.5f * musicPeak) {
            continue;  // the shots drown the theme's shape
        }
        const double asMenu = menuShape.likeness(part);
        const double asGame = gameShape.likeness(part);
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
    ASSERT_GE(firstMenu, 0.0) << "the menu theme was not heard in " << run.seconds() << " s";
    ASSERT_GE(firstGame, 0.0) << "the game theme was not heard in " << run.seconds() << " s";
    ASSERT_GE(firstShot, 0.0) << "no shot was heard in " << run.seconds() << " s";
    EXPECT_LT(firstMenu, firstGame);
    EXPECT_LT(firstGame, firstShot);
    EXPECT_EQ(firstShot, 5.0) << "the first broadside sounds in the quarter second it is fired";
    EXPECT_LT(menuAfterGame, 0.0) << "the menu theme came back at " << menuAfterGame << " s";
}

// The game started from the menu, then both players fire all four broadsides
// and their specials at every reload for twenty seconds.
constexpr const char* menuThenEveryGun =
    "2.00 key tap RETURN\n"
    "2.30 key down U\n"
    "2.30 key down NUMPAD3\n"
    "2.40 key up U\n"
    "2.40 key up NUMPAD3\n"
    "4.00 key down T\n4.00 key down Y\n4.00 key down U\n"
    "4.00 key down NUMPAD1\n4.00 key down NUMPAD2\n4.00 key down NUMPAD3\n"
    "24.00 key up T\n24.00 key up Y\n24.00 key up U\n"
    "24.00 key up NUMPAD1\n24.00 key up NUMPAD2\n24.00 key up NUMPAD3\n";

// The loudest the game gets never reaches full scale, and the menu theme
// gives way to the game theme without a step the music does not take itself.
TEST(SoundRun, EveryGunAtEveryReloadStaysInsideFullScaleAndTheThemesChangeSmoothly) {
    GameFolder folder;
    ProcessResult result = runWithBanks(folder, menuThenEveryGun, {"--until", "25", "--no-draw"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Sound run, menu, game;
    std::string error;
    ASSERT_TRUE(readCapture(folder / "run.raw", 2, 48000, run, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Menu", menu, error)) << error;
    ASSERT_TRUE(readBankWave(folder / "Audio/Keelar.xwb", "Game", game, error)) << error;
    ASSERT_GE(run.seconds(), 24.9);

    const Sound battle = run.span(4.0, 20.5);
    EXPECT_GT(peakOf(battle), 3.0f * std::max(peakOf(menu), peakOf(game))) << "no guns heard";
    EXPECT_LT(peakOf(run), 1.0f);
    const float musicStep = std::max(largestStep(menu), largestStep(game));
    EXPECT_LE(largestStep(run.span(1.5, 2.4)), musicStep) << "a click as the game starts";
}

// The generated intro through the runner, on a driver that opens one device,
// with no banks: what the output carries is the intro's own sound.
TEST(SoundRun, TheIntroPlaysItsHornsOnTheOneAudioDevice) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    fs::copy_file(fs::path(KEELAR_GAME_PATH) / "Intro.avi", folder / "Intro.avi");
    Sound horns;
    std::string error;
    ASSERT_TRUE(readVideoSound(folder / "Intro.avi", horns, error)) << error;
    ProcessResult result;
    {
        DiskOutput output(folder / "run.raw");
        result = runScript(folder, "", {"--until", "8"});
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("plays silent"), std::string::npos) << result.err;

    Sound run;
    ASSERT_TRUE(readCapture(folder / "run.raw", 2, 48000, run, error)) << error;
    const Sound heard = withoutSilences(run);
    const double first = firstSoundAt(heard, 1e-4f);
    ASSERT_GE(first, 0.0) << "the intro was silent";
    // All of it, as the file has it, but the last of its fade.
    const double at = startInMix(heard, horns, first, 0.05);
    const Sound played = heard.span(at, horns.seconds() - 0.1);
    ASSERT_GE(played.seconds(), horns.seconds() - 0.1) << "the horns were cut short";
    Sound difference = played;
    for (std::size_t i = 0; i < difference.samples.size(); ++i) {
        difference.samples[i] -= horns.samples[i];
    }
    EXPECT_LT(rmsOf(difference), 0.02f * rmsOf(played));
}

// The Sound screen's music volume is heard at once: down to silent from
// 1.9 s, then up to half from 2.9 s, all on the menu's theme.
TEST(SoundRun, TheMusicVolumeIsHeardAsItIsChosen) {
    GameFolder folder;
    std::string script =
        "0.20 key tap DOWN\n0.30 key tap RETURN\n0.40 key tap UP\n0.50 key tap UP\n"
        "0.60 key tap RETURN\n";
    for (int step = 0; step < 10; ++step) {
        script += std::to_string(1.40 + 0.05 * step) + " key tap LEFT\n";
    }
    for (int step = 0; step < 5; ++step) {
        script += std::to_string(2.70 + 0.05 * step) + " key tap RIGHT\n";
    }
    const ProcessResult result = runWithBanks(folder, script, {"--until", "4", "--no-draw"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Sound run;
    std::string error;
    ASSERT_TRUE(readCapture(folder / "run.raw", 2, 48000, run, error)) << error;
    const float full = rmsOf(run.span(0.7, 0.6));
    ASSERT_GT(full, 0.0f) << "the menu's theme was not heard";
    EXPECT_LT(rmsOf(run.span(2.0, 0.6)), 0.01f * full) << "silent";
    const float half = rmsOf(run.span(3.2, 0.6));
    EXPECT_GT(half, 0.1f * full);
    EXPECT_LT(half, 0.8f * full);
}

}  // namespace
