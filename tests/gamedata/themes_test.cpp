#include "music/themes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "music/mixdown.h"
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

std::vector<std::int16_t> pcmOf(const Sound& sound, std::size_t firstFrame, std::size_t frames) {
    std::vector<std::int16_t> out;
    for (std::size_t i = firstFrame * sound.channels; i < (firstFrame + frames) * sound.channels;
         ++i) {
        out.push_back(
            static_cast<std::int16_t>(sound.samples[i % sound.samples.size()] * 32768.0f));
    }
    return out;
}

// A span of the menu theme is the same samples the game's menu music plays there,
// wherever it is cut, also across the point where the theme starts again.
TEST(MenuTheme, AnySpanMatchesTheSameSpanOfTheGamesMusic) {
    const Sound menu = bankWave("Menu");
    ASSERT_EQ(menu.sampleRate, 48000);
    const double length = menu.seconds();
    struct Span {
        double from;
        double seconds;
    };
    for (const Span span :
         {Span{0.0, 0.5}, Span{7.25, 1.0}, Span{length - 0.3, 0.6}, Span{length + 2.0, 0.25}}) {
        SCOPED_TRACE("from " + std::to_string(span.from));
        const std::vector<std::int16_t> rendered =
            renderMenuTheme(span.from, span.seconds, 48000, 2);
        const auto first = static_cast<std::size_t>(span.from * 48000 + 0.5);
        const std::vector<std::int16_t> played = pcmOf(menu, first, rendered.size() / 2);
        ASSERT_EQ(rendered.size(), played.size());
        EXPECT_EQ(rendered, played);
    }
}

TEST(MenuTheme, RendersAtOtherRatesAndInOneChannel) {
    const std::vector<std::int16_t> stereo = renderMenuTheme(3.0, 2.0, 44100, 2);
    const std::vector<std::int16_t> mono = renderMenuTheme(3.0, 2.0, 44100, 1);
    ASSERT_EQ(stereo.size(), 2u * 88200);
    ASSERT_EQ(mono.size(), 88200u);
    // One channel is the two folded together.
    double largestDifference = 0.0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double folded = (stereo[2 * i] + stereo[2 * i + 1]) / 2.0;
        largestDifference = std::max(largestDifference, std::abs(folded - mono[i]));
    }
    EXPECT_LE(largestDifference, 1.0);
    EXPECT_EQ(renderMenuTheme(3.0, 2.0, 44100, 1), mono) << "two renders differ";
    int loudest = 0;
    for (std::int16_t s : mono) {
        loudest = std::max(loudest, std::abs(int(s)));
    }
    EXPECT_GT(loudest, 1000) << "the span is all but silent";
}

int pitchClassOf(double hertz) {
    const int semitones = static_cast<int>(std::lround(12.0 * std::log2(hertz / 440.0)));
    return ((semitones % 12) + 12) % 12;
}

// The intro's horns sound together with the menu music, which starts with them:
// each horn note starts on a step of the jig and is a tone of the chord the jig
// plays in that bar.
TEST(IntroFanfare, FallsOnTheMenuThemesStepsAndChords) {
    const Score& menu = menuTheme();
    const double bar = menuBarSeconds();
    std::set<long> steps;  // the jig's shaker marks every step, in microseconds
    std::vector<std::set<int>> chords(16);
    for (const Note& note : menu.notes) {
        if (note.instrument == Instrument::Shaker) {
            steps.insert(std::lround(note.start * 1e6));
        }
        if (note.instrument == Instrument::Strum || note.instrument == Instrument::PluckBass) {
            chords[static_cast<std::size_t>(note.start / bar)].insert(pitchClassOf(note.frequency));
        }
    }
    const Score& horns = menuFanfare();
    ASSERT_FALSE(horns.notes.empty());
    for (const Note& note : horns.notes) {
        SCOPED_TRACE("the horn note at " + std::to_string(note.start) + " s");
        EXPECT_EQ(steps.count(std::lround(note.start * 1e6)), 1u) << "off the jig's steps";
        const std::set<int>& chord = chords[static_cast<std::size_t>(note.start / bar)];
        EXPECT_EQ(chord.count(pitchClassOf(note.frequency)), 1u) << "outside the bar's chord";
    }
}

// Together they are louder than either, and still inside full scale.
TEST(IntroFanfare, SoundsOverTheMenuThemeWithoutClipping) {
    constexpr double seconds = 6.5;
    const std::vector<float> horns = renderScore(menuFanfare(), 0.0, seconds, 48000, 2);
    const std::vector<std::int16_t> jig = renderMenuTheme(0.0, seconds, 48000, 2);
    ASSERT_EQ(horns.size(), jig.size());
    double hornPower = 0.0, jigPower = 0.0;
    float loudest = 0.0f;
    for (std::size_t i = 0; i < horns.size(); ++i) {
        const float j = jig[i] / 32768.0f;
        hornPower += double(horns[i]) * horns[i];
        jigPower += double(j) * j;
        loudest = std::max(loudest, std::fabs(horns[i] + j));
    }
    EXPECT_GT(hornPower, 0.5 * jigPower) << "the horns are lost under the jig";
    EXPECT_LT(hornPower, 4.0 * jigPower) << "the horns drown the jig";
    EXPECT_LT(loudest, 0.5f);
}

}  // namespace
