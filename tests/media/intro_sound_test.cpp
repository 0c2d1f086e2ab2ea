#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_objects.h"
#include "media/disk_audio.h"
#include "media/intro_video.h"
#include "media/sound_engine.h"
#include "platform/dshow/video_player.h"
#include "platform/win32/clock.h"
#include "platform/win32/scripted_platform.h"
#include "platform/xact/audio_engine.h"
#include "render/d3d_render_system.h"
#include "support/test_video.h"
#include "support/video_sound.h"
#include "ui/pixel_fixture.h"

namespace {

constexpr std::size_t blockFrames = testVideoSampleRate / 100;

std::vector<float> leftChannel(const Sound& sound) {
    std::vector<float> left;
    for (std::size_t i = 0; i < sound.samples.size(); i += std::size_t(sound.channels)) {
        left.push_back(sound.samples[i]);
    }
    return left;
}

// From the typical time between zero crossings, which neither the silence of
// a device that ran dry nor a jump in the sound disturbs.
double medianPitch(const std::vector<float>& samples) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            crossings.push_back(double(i - 1) +
                                samples[i - 1] / double(samples[i - 1] - samples[i]));
        }
    }
    std::vector<double> halfPeriods;
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        halfPeriods.push_back(crossings[i] - crossings[i - 1]);
    }
    if (halfPeriods.empty()) {
        return 0.0;
    }
    std::nth_element(halfPeriods.begin(), halfPeriods.begin() + halfPeriods.size() / 2,
                     halfPeriods.end());
    return testVideoSampleRate / (2.0 * halfPeriods[halfPeriods.size() / 2]);
}

// The rough pitch of each 10 ms block as loud as the tones, 0 for one that is
// not (the device ran dry in it).
std::vector<double> blockPitches(const std::vector<float>& samples) {
    const double toneRms = 0.5 / std::sqrt(2.0);
    std::vector<double> pitches;
    for (std::size_t start = 0; start + blockFrames <= samples.size(); start += blockFrames) {
        double power = 0.0;
        int crossings = 0;
        for (std::size_t i = start; i < start + blockFrames; ++i) {
            power += double(samples[i]) * samples[i];
            crossings += i > start && (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
        }
        const bool loud = std::fabs(std::sqrt(power / blockFrames) - toneRms) < toneRms * 0.1;
        pitches.push_back(loud ? crossings / 2.0 / (double(blockFrames) / testVideoSampleRate)
                               : 0.0);
    }
    return pitches;
}

// Seconds of the blocks whose pitch is near the given one.
double secondsAt(const std::vector<double>& pitches, double hertz) {
    const auto near = std::count_if(pitches.begin(), pitches.end(),
                                    [&](double p) { return std::fabs(p - hertz) < hertz * 0.1; });
    return double(near) * blockFrames / testVideoSampleRate;
}

// Holds the thread up for seconds of the scripted clock, as a busy machine
// would hold it: the clock moves on with every read of the counter.
void holdUp(double seconds) {
    const double until = virtualClockSeconds() + seconds;
    while (virtualClockSeconds() < until) {
        performanceCounter();
    }
}

// Plays a video with the sound going through the sound engine to a file, in
// step with the scripted clock.
class IntroSound : public testing::Test {
  protected:
    void TearDown() override { setVideoPictureObserver(nullptr); }

    std::vector<float> play(const std::vector<ColourStretch>& video) {
        writeBytes("Intro.avi", colourVideo(video));
        DiskAudio disk;
        {
            SoundEngine sound;
            D3DRenderSystem renderSystem;
            D3DRenderWindow* window =
                renderSystem.createWindow("Intro", {.width = 640, .height = 480});
            IntroVideo intro;
            EXPECT_TRUE(intro.init(window->getWindowHandle(), introRectangle(640, 480)));
            EXPECT_TRUE(intro.play("Intro.avi"));
            intro.waitForCompletion();
            intro.shutdown();
            // What was still queued plays out as the menu starts.
            disk.advance(1.0, sound);
            EXPECT_EQ(audioOutputEngine()->census().streams, 0u) << "the sound did not play out";
        }
        return leftChannel(withoutSilences(disk.capture()));
    }

    pixels::WorkingFolder folder_{"keelar_intro_sound"};
};

// All of it: on the scripted clock the player is never behind, so nothing is
// dropped.
TEST_F(IntroSound, TheSoundTrackPlaysAtItsPitchAndLoudness) {
    const std::vector<float> played = play({{0x0000FF, 1.5, 440.0}});
    EXPECT_NEAR(secondsAt(blockPitches(played), 440.0), 1.5, 0.05) << played.size() << " samples";
    EXPECT_NEAR(medianPitch(played), 440.0, 2.0);
}

// While the player is held up the device plays what was queued ahead, then
// runs dry; what fell due meanwhile is dropped, so the sound goes on with the
// part due at the time rather than where it broke off.
TEST_F(IntroSound, AfterAHoldUpTheSoundCatchesUpWithTheClock) {
    bool heldUp = false;
    setVideoPictureObserver([&heldUp](Device&) {
        if (!heldUp) {
            heldUp = true;
            holdUp(0.8);
        }
    });
    const std::vector<double> pitches = blockPitches(
        play({{0xFF0000, 0.5, 440.0}, {0x00FF00, 0.4, 660.0}, {0x0000FF, 1.0, 880.0}}));
    ASSERT_TRUE(heldUp);
    // Held from 0 to 0.8 s: the half second queued ahead plays, the device runs
    // dry, and only the last 0.1 s of the middle tone is still due; played from
    // where it broke off, all 0.4 s of it would follow. The last tone plays whole.
    EXPECT_NEAR(secondsAt(pitches, 440.0), 0.5, 0.03);
    EXPECT_LT(secondsAt(pitches, 660.0), 0.15);
    EXPECT_NEAR(secondsAt(pitches, 880.0), 1.0, 0.03);
}

// The game's own start-up with the generated intro and banks: the application
// starts the menu music while the intro plays, and the intro's horns, written
// over the jig's first bars, begin with it.
TEST(IntroWithMenuMusic, TheHornsBeginWithTheJig) {
    namespace fs = std::filesystem;
    const fs::path game = KEELAR_GAME_PATH;
    Sound horns, jig;
    std::string error;
    ASSERT_TRUE(readVideoSound(game / "Intro.avi", horns, error)) << error;
    ASSERT_TRUE(readBankWave(game / "Audio/Keelar.xwb", "Menu", jig, error)) << error;

    DiskAudio disk;
    pixels::WorkingFolder folder{"keelar_intro_menu"};
    fs::copy_file(game / "Intro.avi", "Intro.avi");
    fs::create_directories("Audio");
    for (const char* bank : {"Keelar.xwb", "Keelar.xsb"}) {
        fs::copy_file(game / "Audio" / bank, fs::path("Audio") / bank);
    }
    constructProgramObjects();
    {
        const Application application;  // back once the intro has played
        disk.advance(0.5, soundEngine());
    }
    const Sound out = disk.capture();
    const double first = firstSoundAt(out, 1e-4f);
    ASSERT_GE(first, 0.0) << "nothing played";
    const double hornsAt = startInMix(out, horns, first, 0.1);
    const double jigAt = startInMix(out, jig, first, 0.1);
    // Two players on one mixer, each started in the engine's next pass: a step
    // of the jig is 250 ms, and a lag of a pass is not heard as one.
    EXPECT_NEAR(hornsAt, jigAt, 0.011) << "horns at " << hornsAt << " s, jig at " << jigAt << " s";
}

}  // namespace
