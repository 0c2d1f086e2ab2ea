#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "media/disk_audio.h"
#include "media/sound_engine.h"
#include "platform/xact/peak_limiter.h"

namespace {

namespace fs = std::filesystem;

constexpr int rate = 48000;
constexpr double lowHertz = 220.0;
constexpr double highHertz = 880.0;
constexpr double toneSeconds = 0.3;

BankWave tone(const char* name, double hertz) {
    BankWave wave{name, rate, 1, {}, false};
    for (int i = 0; i < int(toneSeconds * rate); ++i) {
        wave.samples.push_back(
            static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * hertz * i / rate))));
    }
    return wave;
}

// How loud one frequency is in the left channel over a stretch, as the
// amplitude of a sine of it.
double amplitudeAt(const Sound& sound, double hertz) {
    const double step = 2 * M_PI * hertz / sound.sampleRate;
    double re = 0.0, im = 0.0;
    const std::size_t frames = sound.frames();
    for (std::size_t f = 0; f < frames; ++f) {
        const double s = sound.samples[f * std::size_t(sound.channels)];
        re += s * std::cos(step * double(f));
        im += s * std::sin(step * double(f));
    }
    return frames == 0 ? 0.0 : 2.0 * std::hypot(re, im) / double(frames);
}

struct Heard {
    bool low;
    bool high;
};

struct Feature {
    const char* what;
    BankCue cue;
    bool hashTable;
};

// A bank with one feature the game's own banks do not use, written by the
// game data's writer: the checker takes it, the engine plays its cue twelve
// times, and what each play sounds like shows the feature at work.
TEST(BankFeatures, EachFeaturePlaysThroughTheSoundEngine) {
    const std::vector<BankWave> waves = {tone("Low", lowHertz), tone("High", highHertz)};
    const Feature features[] = {
        {"a cue hash table", {"Tone", 0, false, 50}, true},
        {"a transition table", {"Tone", 0, false, 50, {}, {}, true}, false},
        {"a second track", {"Tone", 0, false, 50, {1}}, false},
        {"a variation table", {"Tone", 0, false, 50, {}, {0, 1}}, false},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("keelar-bank-features-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const Feature& feature : features) {
        SCOPED_TRACE(feature.what);
        const auto write = [&](const char* ending, const std::vector<std::uint8_t>& bytes) {
            std::ofstream(folder / (std::string("Keelar") + ending), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        write(".xwb", encodeWaveBank("Keelar", waves));
        write(".xsb", encodeSoundBank("Keelar", "Keelar", {feature.cue}, feature.hashTable));
        std::vector<double> played;
        DiskAudio disk;
        {
            SoundEngine engine;
            ASSERT_TRUE(engine.loadBanks((folder / "Keelar").string()));
            for (int play = 0; play < 12; ++play) {
                disk.advance(0.1, engine);
                played.push_back(disk.now());
                EXPECT_EQ(engine.playCue("Tone"), audioOk);
                disk.advance(0.4, engine);
            }
        }
        const Sound out = disk.capture();
        std::vector<Heard> heard;
        for (const double at : played) {
            const double onset = (std::ceil(at * 100.0 - 1e-9) + 1.0) / 100.0 +
                                 peakLimiterDelay(rate) / double(rate);
            const Sound sounded = out.span(onset + 0.02, toneSeconds - 0.04);
            const double low = amplitudeAt(sounded, lowHertz);
            const double high = amplitudeAt(sounded, highHertz);
            // Each tone plays at the effects' level; the other is near nothing.
            const double full = 0.5 * SoundEngine::effectsLevel;
            EXPECT_TRUE((low > 0.8 * full || low < 0.05 * full) &&
                        (high > 0.8 * full || high < 0.05 * full))
                << "a tone at " << low << " and " << high;
            heard.push_back({low > 0.4 * full, high > 0.4 * full});
        }
        std::size_t lowOnly = 0, highOnly = 0, both = 0;
        for (const Heard& h : heard) {
            lowOnly += h.low && !h.high ? 1 : 0;
            highOnly += h.high && !h.low ? 1 : 0;
            both += h.low && h.high ? 1 : 0;
        }
        if (!feature.cue.moreTracks.empty()) {
            EXPECT_EQ(both, 12u) << "the two tracks sound together";
        } else if (!feature.cue.variation.empty()) {
            EXPECT_EQ(lowOnly + highOnly, 12u) << "one wave of the table at a time";
            EXPECT_GT(lowOnly, 0u);
            EXPECT_GT(highOnly, 0u) << "the table's second wave never played";
        } else {
            EXPECT_EQ(lowOnly, 12u);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
