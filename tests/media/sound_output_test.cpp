#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "media/disk_audio.h"
#include "media/sound_engine.h"
#include "platform/xact/peak_limiter.h"
#include "sound_capture.h"

namespace {

Sound bankWave(const std::string& name) {
    Sound wave;
    std::string error;
    EXPECT_TRUE(readBankWave(generatedBanks() + ".xwb", name, wave, error)) << error;
    return wave;
}

// When a cue played at a time starts to sound: the engine takes it up in its
// update at the end of the pass under way, and the limiter holds it back by
// its look-ahead.
double onsetOf(double playedAt) {
    return (std::ceil(playedAt * 100.0 - 1e-9) + 1.0) / 100.0 + peakLimiterDelay(48000) / 48000.0;
}

// Silent before the pass, sounding within its first millisecond (a wave may
// start with a few samples of near silence).
void expectOnsetAt(const Sound& out, double onset) {
    EXPECT_EQ(peakOf(out.span(0.0, onset)), 0.0f) << "sound before " << onset << " s";
    const double first = firstSoundAt(out, 1e-4f);
    EXPECT_GE(first, onset);
    EXPECT_LT(first, onset + 0.001);
}

TEST(SoundOutput, CannonPlaysItsShotOnceAndFallsSilent) {
    const Sound cannon = bankWave("Cannon");
    DiskAudio disk;
    double asked = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        disk.advance(0.2, engine);
        asked = disk.now();
        EXPECT_EQ(engine.playCue("Cannon"), audioOk);
        disk.advance(cannon.seconds() + 2.0, engine);
    }
    const Sound out = disk.capture();
    const double onset = onsetOf(asked);
    expectOnsetAt(out, onset);
    const Sound shot = out.span(onset, cannon.seconds());
    EXPECT_NEAR(peakOf(shot), SoundEngine::effectsLevel * peakOf(cannon), 0.01);
    EXPECT_GT(LoudnessShape(cannon).likeness(shot), 0.98);
    EXPECT_EQ(peakOf(out.span(onset + cannon.seconds() + 0.01, 1.9)), 0.0f)
        << "the shot went on past its wave";
}

TEST(SoundOutput, MenuThemeGoesOnPastItsWaveUntilStoppedThenFadesOut) {
    const Sound menu = bankWave("Menu");
    DiskAudio disk;
    double asked = 0.0;
    double stopped = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        disk.advance(0.2, engine);
        asked = disk.now();
        engine.playCue("Menu");
        disk.advance(2.0 * menu.seconds() + 2.0, engine);
        engine.stopCue("Menu");
        stopped = disk.now();
        disk.advance(1.5, engine);
    }
    const Sound out = disk.capture();
    const double onset = onsetOf(asked);
    expectOnsetAt(out, onset);
    // Into its second and third passes: the same music, without a gap at the joins.
    const LoudnessShape menuShape(menu);
    for (double pass : {1.0, 2.0}) {
        const Sound later = out.span(onset + pass * menu.seconds() - 1.0, 2.0);
        EXPECT_GT(rmsOf(later), 0.3f * rmsOf(menu)) << "pass " << pass;
        EXPECT_GT(menuShape.likeness(later), 0.97) << "pass " << pass;
    }
    // Stopped, it fades over a moment a player hears, never stepping further
    // than the music itself does, then stays silent.
    const double fadeFrom = onsetOf(stopped);
    const auto rmsAgainstWave = [&](double from, double seconds) {
        const double intoLoop = std::fmod(from - onset, menu.seconds());
        return rmsOf(out.span(from, seconds)) / rmsOf(menu.span(intoLoop, seconds));
    };
    EXPECT_GT(rmsAgainstWave(fadeFrom, 0.05), 0.8f) << "cut off at once";
    EXPECT_LT(rmsAgainstWave(fadeFrom + 0.3, 0.1), 0.6f) << "not fading";
    EXPECT_LT(largestStep(out.span(stopped - 0.1, 1.0)), largestStep(menu));
    EXPECT_EQ(peakOf(out.span(fadeFrom + 0.55, 0.9)), 0.0f) << "the menu theme did not stop";
}

TEST(SoundOutput, StartingTheGameReplacesTheMenuThemeByTheGameTheme) {
    const Sound menu = bankWave("Menu");
    const Sound game = bankWave("Game");
    DiskAudio disk;
    double asked = 0.0;
    double switched = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        disk.advance(0.2, engine);
        asked = disk.now();
        engine.playCue("Menu");
        disk.advance(4.0, engine);
        // As the application does when the game starts.
        engine.stopCue("Menu");
        engine.playCue("Game");
        switched = disk.now();
        disk.advance(5.0, engine);
    }
    const Sound out = disk.capture();
    const Sound before = out.span(asked + 1.0, 2.5);
    const Sound after = out.span(switched + 1.5, 3.0);
    const LoudnessShape menuShape(menu);
    const LoudnessShape gameShape(game);
    EXPECT_GT(menuShape.likeness(before), 0.95);
    EXPECT_LT(gameShape.likeness(before), 0.6);
    EXPECT_GT(gameShape.likeness(after), 0.95);
    EXPECT_LT(menuShape.likeness(after), 0.6);
}

// The player's volumes scale the music and the effects apart, through the
// engine's categories, from the engine's next pass on; one set before the
// banks holds once they load, and one out of range is clamped.
TEST(SoundOutput, MusicAndEffectsVolumesScaleTheirOwnSoundsAtOnce) {
    const Sound menu = bankWave("Menu");
    const Sound cannon = bankWave("Cannon");
    DiskAudio disk;
    double asked = 0.0, raised = 0.0, fired = 0.0;
    {
        SoundEngine engine;
        engine.setMusicVolume(0.5f);
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        disk.advance(0.1, engine);
        asked = disk.now();
        engine.playCue("Menu");
        disk.advance(1.0, engine);
        engine.setMusicVolume(2.0f);
        raised = disk.now();
        disk.advance(1.0, engine);
        engine.setMusicVolume(-1.0f);
        engine.setEffectsVolume(0.25f);
        engine.playCue("Cannon");
        fired = disk.now();
        disk.advance(cannon.seconds() + 0.1, engine);
    }
    const Sound out = disk.capture();
    const double onset = onsetOf(asked);
    const auto musicGain = [&](double from, double seconds) {
        return rmsOf(out.span(from, seconds)) / rmsOf(menu.span(from - onset, seconds));
    };
    EXPECT_NEAR(musicGain(onset, onsetOf(raised) - onset), 0.5 * SoundEngine::musicLevel, 0.005);
    EXPECT_NEAR(musicGain(onsetOf(raised), 0.9), SoundEngine::musicLevel, 0.005);
    const Sound shot = out.span(onsetOf(fired), cannon.seconds());
    EXPECT_NEAR(peakOf(shot), 0.25f * SoundEngine::effectsLevel * peakOf(cannon), 0.005);
    EXPECT_GT(LoudnessShape(cannon).likeness(shot), 0.98) << "the music went on under the shot";
}

TEST(SoundOutput, NothingPlaysBeforeTheBanksNorForACueTheyDoNotHold) {
    DiskAudio disk;
    {
        SoundEngine engine;
        EXPECT_EQ(engine.playCue("Menu"), audioInvalidCall);
        disk.advance(0.5, engine);
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        EXPECT_EQ(engine.playCue("Thunder"), audioInvalidCall);
        EXPECT_EQ(engine.playCue("menu"), audioInvalidCall) << "cue names are matched exactly";
        engine.stopCue("Menu");  // not playing: nothing to see
        engine.stopCue("Thunder");
        // Well past the engine's next updates, when a cue would have started.
        disk.advance(3.5, engine);
    }
    const Sound out = disk.capture();
    EXPECT_GE(out.seconds(), 4.0);
    EXPECT_EQ(peakOf(out), 0.0f);
}

// The loudest the game gets: all four broadsides of both players, twelve
// cannons, with both specials over the game theme, every reload for three
// seconds. The shots stand out above the music, and the output never reaches
// full scale.
TEST(SoundOutput, TheLoudestVolleysOverTheGameThemeStayInsideFullScale) {
    const Sound game = bankWave("Game");
    DiskAudio disk;
    double fired = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        engine.playCue("Game");
        disk.advance(1.0, engine);
        fired = disk.now();
        for (int volley = 0; volley < 6; ++volley) {
            for (int gun = 0; gun < 12; ++gun) {
                engine.playCue("Cannon");
            }
            engine.playCue("ShotGun");
            engine.playCue("Flamethrower");
            disk.advance(0.5, engine);
        }
        disk.advance(2.0, engine);
    }
    const Sound out = disk.capture();
    const float loudest = peakOf(out.span(fired, 5.0));
    EXPECT_GT(loudest, 3.0f * peakOf(game)) << "the volleys did not stand out";
    EXPECT_LE(loudest, peakLimiterCeiling * (1.0f + 1e-6f));
}

}  // namespace
