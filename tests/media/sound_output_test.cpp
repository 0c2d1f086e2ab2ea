#include <gtest/gtest.h>

#include <string>

#include "media/disk_audio.h"
#include "media/sound_engine.h"
#include "sound_capture.h"

namespace {

Sound bankWave(const std::string& name) {
    Sound wave;
    std::string error;
    EXPECT_TRUE(readBankWave(generatedBanks() + ".xwb", name, wave, error)) << error;
    return wave;
}

TEST(SoundOutput, CannonPlaysItsShotOnceAndFallsSilent) {
    const Sound cannon = bankWave("Cannon");
    DiskAudio disk;
    double asked = 0.0;
    double onset = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        ASSERT_TRUE(disk.waitUntil(0.2, engine));
        asked = disk.secondsWritten();
        EXPECT_EQ(engine.playCue("Cannon"), audioOk);
        onset = disk.waitForSound(asked, engine);
        ASSERT_GE(onset, asked) << "the cannon put out no sound";
        ASSERT_TRUE(disk.waitUntil(onset + cannon.seconds() + 2.0, engine));
    }
    const Sound out = disk.capture();
    EXPECT_EQ(peakOf(out.span(0.0, asked)), 0.0f) << "sound before the cue";
    const Sound shot = out.span(onset, cannon.seconds());
    EXPECT_NEAR(peakOf(shot), peakOf(cannon), 0.01);
    EXPECT_GT(LoudnessShape(cannon).likeness(shot), 0.98);
    EXPECT_EQ(peakOf(out.span(onset + cannon.seconds() + 0.05, 1.9)), 0.0f)
        << "the shot went on past its wave";
}

TEST(SoundOutput, MenuThemeGoesOnPastItsWaveUntilStopped) {
    const Sound menu = bankWave("Menu");
    DiskAudio disk;
    double onset = 0.0;
    double stopped = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        ASSERT_TRUE(disk.waitUntil(0.2, engine));
        engine.playCue("Menu");
        onset = disk.waitForSound(disk.secondsWritten(), engine);
        ASSERT_GE(onset, 0.0);
        ASSERT_TRUE(disk.waitUntil(onset + 2.0 * menu.seconds() + 2.0, engine));
        engine.stopCue("Menu");
        stopped = disk.secondsWritten();
        ASSERT_TRUE(disk.waitUntil(stopped + 1.0, engine));
    }
    const Sound out = disk.capture();
    // Into its second and third passes: the same music, without a gap at the joins.
    const LoudnessShape menuShape(menu);
    for (double pass : {1.0, 2.0}) {
        const Sound later = out.span(onset + pass * menu.seconds() - 1.0, 2.0);
        EXPECT_GT(rmsOf(later), 0.3f * rmsOf(menu)) << "pass " << pass;
        EXPECT_GT(menuShape.likeness(later), 0.97) << "pass " << pass;
    }
    // What the output had taken in by then may still come out; nothing after.
    EXPECT_EQ(peakOf(out.span(stopped + 0.1, 0.9)), 0.0f) << "the menu theme did not stop";
}

TEST(SoundOutput, StartingTheGameReplacesTheMenuThemeByTheGameTheme) {
    const Sound menu = bankWave("Menu");
    const Sound game = bankWave("Game");
    // Steady, so that the engine's updates come soon after the calls in the output.
    DiskAudio disk(Pace::Steady);
    double asked = 0.0;
    double switched = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        ASSERT_TRUE(disk.waitUntil(0.2, engine));
        asked = disk.secondsWritten();
        engine.playCue("Menu");
        ASSERT_TRUE(disk.waitUntil(asked + 4.0, engine));
        // As the application does when the game starts.
        engine.stopCue("Menu");
        engine.playCue("Game");
        switched = disk.secondsWritten();
        ASSERT_TRUE(disk.waitUntil(switched + 5.0, engine));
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

TEST(SoundOutput, NothingPlaysBeforeTheBanksNorForACueTheyDoNotHold) {
    DiskAudio disk;
    {
        SoundEngine engine;
        EXPECT_EQ(engine.playCue("Menu"), audioInvalidCall);
        ASSERT_TRUE(disk.waitUntil(0.5, engine));
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        EXPECT_EQ(engine.playCue("Thunder"), audioInvalidCall);
        EXPECT_EQ(engine.playCue("menu"), audioInvalidCall) << "cue names are matched exactly";
        engine.stopCue("Menu");  // not playing: nothing to see
        engine.stopCue("Thunder");
        // Well past the engine's next updates, when a cue would have started.
        ASSERT_TRUE(disk.waitUntil(4.0, engine));
    }
    const Sound out = disk.capture();
    EXPECT_GE(out.seconds(), 4.0);
    EXPECT_EQ(peakOf(out), 0.0f);
}

TEST(SoundOutput, SixCannonsAtOnceOverTheGameThemeStayInsideFullScale) {
    const Sound cannon = bankWave("Cannon");
    DiskAudio disk;
    double fired = 0.0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.loadBanks(generatedBanks()));
        engine.playCue("Game");
        ASSERT_GE(disk.waitForSound(0.0, engine), 0.0);
        for (int gun = 0; gun < 6; ++gun) {
            engine.playCue("Cannon");
        }
        fired = disk.secondsWritten();
        ASSERT_TRUE(disk.waitUntil(fired + cannon.seconds() + 3.0, engine));
    }
    const Sound out = disk.capture();
    const float loudest = peakOf(out.span(fired, cannon.seconds() + 3.0));
    EXPECT_GT(loudest, 4.0f * peakOf(cannon)) << "the six shots did not sound together";
    EXPECT_LT(loudest, 1.0f);
}

}  // namespace
