#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound_capture.h"

namespace {

Sound bankWave(const std::string& name) {
    Sound wave;
    std::string error;
    EXPECT_TRUE(
        readBankWave(std::string(KEELAR_GAME_PATH) + "/Audio/Keelar.xwb", name, wave, error))
        << error;
    return wave;
}

// The largest step between one frame and the next, over all channels.
float largestStep(const Sound& sound, std::size_t from, std::size_t to) {
    float largest = 0.0f;
    for (std::size_t f = from + 1; f < to; ++f) {
        for (int c = 0; c < sound.channels; ++c) {
            largest = std::max(largest, std::fabs(sound.samples[f * sound.channels + c] -
                                                  sound.samples[(f - 1) * sound.channels + c]));
        }
    }
    return largest;
}

// The loudest tenth of a second.
float loudestRms(const Sound& sound) {
    float loudest = 0.0f;
    for (double at = 0.0; at + 0.1 <= sound.seconds(); at += 0.02) {
        loudest = std::max(loudest, rmsOf(sound.span(at, 0.1)));
    }
    return loudest;
}

TEST(GeneratedMusic, ThemesAreLongEnoughAndDiffer) {
    const Sound menu = bankWave("Menu");
    const Sound game = bankWave("Game");
    EXPECT_GE(menu.seconds(), 20.0);
    EXPECT_GE(game.seconds(), 30.0);
    EXPECT_EQ(menu.channels, 2);
    EXPECT_EQ(game.channels, 2);
    const LoudnessShape menuShape(menu);
    const LoudnessShape gameShape(game);
    for (double at : {0.0, 10.0, 17.0}) {
        EXPECT_LT(menuShape.likeness(game.span(at, 3.0)), 0.7) << "game at " << at;
        EXPECT_LT(gameShape.likeness(menu.span(at, 3.0)), 0.7) << "menu at " << at;
    }
}

// The wave's end runs into its start as smoothly as its samples run anywhere else.
TEST(GeneratedMusic, ThemesLoopWithoutAClick) {
    for (const char* name : {"Menu", "Game"}) {
        SCOPED_TRACE(name);
        const Sound theme = bankWave(name);
        const std::size_t frames = theme.frames();
        Sound seam{theme.channels, theme.sampleRate, {}};
        seam.samples.assign(theme.samples.end() - 200 * theme.channels, theme.samples.end());
        seam.samples.insert(seam.samples.end(), theme.samples.begin(),
                            theme.samples.begin() + 200 * theme.channels);
        const float atSeam = largestStep(seam, 190, 210);
        // Quiet moments around the join: no step there can be louder than steps
        // the music takes on its own.
        EXPECT_LT(atSeam, 0.5f * largestStep(theme, 0, frames));
        EXPECT_LT(atSeam, 4.0f * std::max(largestStep(seam, 0, 190), largestStep(seam, 210, 400)));
    }
}

TEST(GeneratedEffects, StartAndEndInSilence) {
    struct Effect {
        const char* name;
        double shortest;
        double longest;
    };
    for (const Effect& e : {Effect{"Cannon", 1.0, 2.5}, Effect{"ShotGun", 0.2, 0.8},
                            Effect{"Flamethrower", 0.23, 0.27}}) {
        SCOPED_TRACE(e.name);
        const Sound sound = bankWave(e.name);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_GE(sound.seconds(), e.shortest);
        EXPECT_LE(sound.seconds(), e.longest);
        EXPECT_LT(std::fabs(sound.samples.front()), 0.01f * peakOf(sound));
        EXPECT_LT(peakOf(sound.span(sound.seconds() - 0.002, 0.002)), 0.01f * peakOf(sound));
    }
}

// The weapon starts its roar again every 0.2 s while the trigger is held.
TEST(GeneratedEffects, FlamesRestartedEveryFifthOfASecondRoarOn) {
    const Sound flame = bankWave("Flamethrower");
    const auto every = static_cast<std::size_t>(0.2 * flame.sampleRate);
    Sound held{1, flame.sampleRate, std::vector<float>(6 * every + flame.frames(), 0.0f)};
    for (std::size_t start = 0; start < 6 * every; start += every) {
        for (std::size_t i = 0; i < flame.frames(); ++i) {
            held.samples[start + i] += flame.samples[i];
        }
    }
    // Between the first restart and the last, the roar never sinks far.
    float quietest = 1.0f;
    for (double at = 0.2; at + 0.02 <= 1.0; at += 0.01) {
        quietest = std::min(quietest, rmsOf(held.span(at, 0.02)));
    }
    EXPECT_GT(quietest, 0.3f * loudestRms(flame));
    EXPECT_LT(largestStep(held, 0, held.frames()), 1.5f * largestStep(flame, 0, flame.frames()));
}

TEST(GeneratedEffects, SoundAboveTheMusicAndSixCannonsFitOverIt) {
    const Sound menu = bankWave("Menu");
    const Sound game = bankWave("Game");
    const float music = std::max(rmsOf(menu), rmsOf(game));
    for (const char* name : {"Cannon", "ShotGun", "Flamethrower"}) {
        EXPECT_GT(loudestRms(bankWave(name)), 2.0f * music) << name;
    }
    const float musicPeak = std::max(peakOf(menu), peakOf(game));
    EXPECT_LT(6.0f * peakOf(bankWave("Cannon")) + musicPeak, 1.0f);
}

}  // namespace
