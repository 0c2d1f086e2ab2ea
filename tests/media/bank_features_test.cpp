#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adpcm_encoder.h"
#include "bank_writer.h"
#include "global_settings_writer.h"
#include "media/disk_audio.h"
#include "media/sound_engine.h"
#include "platform/files/game_files.h"
#include "platform/xact/peak_limiter.h"

namespace {

namespace fs = std::filesystem;

constexpr int rate = 48000;
constexpr double lowHertz = 220.0;
constexpr double highHertz = 880.0;
constexpr double toneSeconds = 0.3;

BankWave tone(const char* name, double hertz, double seconds = toneSeconds) {
    BankWave wave{name, rate, 1, {}, false};
    for (int i = 0; i < int(seconds * rate); ++i) {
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

struct Played {
    Sound capture;
    std::vector<double> onsets;  // where each play's first frame lies in it, in seconds
};

// Writes the banks, and the global settings when there are some, into the
// audio folder of a game folder of the test's own, starts a sound engine on
// the disk driver there, loads them and plays the cue "Tone" so many times, a
// play every half second.
Played playTone(const std::vector<BankWave>& waves, const BankCue& cue, bool hashTable, int plays,
                const std::vector<std::uint8_t>& settings = {}) {
    const fs::path folder =
        fs::temp_directory_path() / ("keelar-bank-features-" + std::to_string(getpid()));
    fs::create_directories(folder / "Audio");
    const auto write = [&](const char* ending, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / "Audio" / (std::string("Keelar") + ending), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(".xwb", encodeWaveBank("Keelar", waves));
    write(".xsb", encodeSoundBank("Keelar", "Keelar", {cue}, hashTable));
    if (!settings.empty()) {
        write(".xgs", settings);
    }
    const std::vector<std::string> roots = gameRoots();
    setGameRoots({folder.string()});
    Played played;
    DiskAudio disk;
    {
        SoundEngine engine;
        EXPECT_TRUE(engine.loadBanks("Audio/Keelar"));
        for (int play = 0; play < plays; ++play) {
            disk.advance(0.1, engine);
            // A cue sounds from the pass after the one it was played in, behind
            // the limiter's look-ahead.
            played.onsets.push_back((std::ceil(disk.now() * 100.0 - 1e-9) + 1.0) / 100.0 +
                                    peakLimiterDelay(rate) / double(rate));
            EXPECT_EQ(engine.playCue("Tone"), audioOk);
            disk.advance(0.4, engine);
        }
    }
    played.capture = disk.capture();
    setGameRoots(roots);
    fs::remove_all(folder);
    return played;
}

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
    for (const Feature& feature : features) {
        SCOPED_TRACE(feature.what);
        const Played played = playTone(waves, feature.cue, feature.hashTable, 12);
        const Sound& out = played.capture;
        std::vector<Heard> heard;
        for (const double onset : played.onsets) {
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
}

// Two tones at once in each channel, different in each, so that samples out
// of place, a channel swapped or a block decoded wrong all show.
BankWave chord(int channels, bool adpcm, int pcmBits) {
    const double hertz[2][2] = {{310.0, 1270.0}, {530.0, 2090.0}};
    BankWave wave{"Chord", rate, channels, {}, false, adpcm, pcmBits};
    for (int i = 0; i < int(toneSeconds * rate); ++i) {
        for (int c = 0; c < channels; ++c) {
            const double t = double(i) / rate;
            wave.samples.push_back(static_cast<std::int16_t>(
                std::lround(9000 * std::sin(2 * M_PI * hertz[c][0] * t) +
                            6000 * std::sin(2 * M_PI * hertz[c][1] * t))));
        }
    }
    return wave;
}

// How far a channel of what played strays from the wave's own samples: the
// least error over frame offsets near where it should start, as a share of
// the wave's loudness, once the gain is fitted. The gain comes back too.
struct Match {
    double error = 1e9;
    double gain = 0.0;
};

Match matchAt(const Sound& out, std::size_t channel, const std::vector<std::int16_t>& samples,
              int channels, int waveChannel, double onset) {
    const auto expected = [&](std::size_t f) {
        return samples[f * std::size_t(channels) + std::size_t(waveChannel)] / 32768.0;
    };
    // The engine leaves a wave's very last frame out.
    const std::size_t frames = samples.size() / std::size_t(channels) - 1;
    double energy = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        energy += expected(f) * expected(f);
    }
    Match best;
    const auto start = static_cast<long>(std::lround(onset * out.sampleRate));
    for (long lag = start - 240; lag <= start + 240; ++lag) {
        if (lag < 0 || std::size_t(lag) + frames > out.frames()) {
            continue;
        }
        const auto played = [&](std::size_t f) {
            return double(
                out.samples[(std::size_t(lag) + f) * std::size_t(out.channels) + channel]);
        };
        double cross = 0.0;
        for (std::size_t f = 0; f < frames; ++f) {
            cross += played(f) * expected(f);
        }
        const double gain = cross / energy;
        double stray = 0.0;
        for (std::size_t f = 0; f < frames; ++f) {
            const double d = played(f) - gain * expected(f);
            stray += d * d;
        }
        const double error = std::sqrt(stray / (gain * gain * energy));
        if (gain > 0.0 && error < best.error) {
            best = {error, gain};
        }
    }
    return best;
}

// MS-ADPCM waves, mono and stereo, and 8-bit PCM waves, written by the
// writer and decoded by the engine, play exactly what the format decodes
// their bytes to, and so the samples they were made from as closely as the
// format allows, to their last block; the same wave as 16-bit PCM plays its
// own samples exactly.
TEST(BankFeatures, WavesOfEachEncodingPlayTheSamplesTheyWereMadeFrom) {
    struct Row {
        const char* what;
        int channels;
        bool adpcm;
        int pcmBits;
        double fromSource;  // how far the format's samples may stray from the source
    };
    constexpr double exact = 1e-4;
    const Row rows[] = {
        {"a PCM wave", 1, false, 16, exact},
        {"an 8-bit PCM wave", 1, false, 8, 0.02},
        {"an MS-ADPCM wave", 1, true, 16, 0.01},
        {"a stereo MS-ADPCM wave", 2, true, 16, 0.01},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BankWave wave = chord(row.channels, row.adpcm, row.pcmBits);
        std::vector<std::int16_t> decoded = wave.samples;
        if (row.adpcm) {
            encodeAdpcm(wave.samples, wave.channels, &decoded);
        } else if (row.pcmBits == 8) {
            for (std::int16_t& sample : decoded) {
                sample = static_cast<std::int16_t>((eightBitSample(sample) - 128) * 256);
            }
        }
        const Played played = playTone({wave}, {"Tone", 0, false, 50}, false, 1);
        for (std::size_t channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE("channel " + std::to_string(channel));
            // A mono wave plays in both channels alike.
            const int from = row.channels == 2 ? int(channel) : 0;
            const double onset = played.onsets[0];
            const Match format =
                matchAt(played.capture, channel, decoded, row.channels, from, onset);
            EXPECT_LT(format.error, exact);
            EXPECT_NEAR(format.gain, SoundEngine::effectsLevel, 0.01);
            const Match source =
                matchAt(played.capture, channel, wave.samples, row.channels, from, onset);
            EXPECT_LT(source.error, row.fromSource);
        }
    }
}

// Events on the track of a cue's wave, 150 ms into it: until then the tone
// plays as written, from a little after as the event says.
TEST(BankFeatures, EventsChangeTheirTrackWhenTheyFall) {
    using Kind = BankEvent::Kind;
    struct Row {
        const char* what;
        BankEvent event;
        double hertzAfter;  // the tone's, after the event
        double shareAfter;  // of its level before
    };
    const Row rows[] = {
        {"a volume event", {Kind::volume, 150, -1200.0f}, lowHertz, std::pow(10.0, -0.6)},
        // An octave down, so that the rest of the wave lasts past the stretch heard.
        {"a pitch event", {Kind::pitch, 150, -1200.0f}, lowHertz / 2, 1.0},
        {"a stop event", {Kind::stop, 150}, lowHertz, 0.0},
        {"a marker event", {Kind::marker, 150, 7.0f}, lowHertz, 1.0},
    };
    const double full = 0.5 * SoundEngine::effectsLevel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BankCue cue{"Tone", 0, false, 50};
        cue.events = {row.event};
        const Played played = playTone({tone("Low", lowHertz)}, cue, false, 2);
        for (const double onset : played.onsets) {
            const Sound before = played.capture.span(onset + 0.02, 0.1);
            EXPECT_NEAR(amplitudeAt(before, lowHertz), full, 0.05 * full);
            // Ten periods of the lower tone.
            const Sound after = played.capture.span(onset + 0.19, 10 / lowHertz * 2);
            EXPECT_NEAR(amplitudeAt(after, row.hertzAfter), row.shareAfter * full, 0.05 * full);
            if (row.hertzAfter != lowHertz) {
                EXPECT_LT(amplitudeAt(after, lowHertz), 0.05 * full) << "the pitch never moved";
            }
        }
    }
}

// A stop 150 ms into a cue of two tracks, a tone each, on the first track:
// a stop of its track leaves the second playing, a stop of the whole cue ends
// both.
TEST(BankFeatures, AStopEndsItsTrackOrTheWholeCue) {
    struct Row {
        const char* what;
        bool wholeCue;
    };
    const Row rows[] = {{"a stop of the track", false}, {"a stop of the cue", true}};
    const double full = 0.5 * SoundEngine::effectsLevel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BankCue cue{"Tone", 0, false, 50, {1}};
        BankEvent stop{BankEvent::Kind::stop, 150};
        stop.wholeCue = row.wholeCue;
        cue.events = {stop};
        const Played played =
            playTone({tone("Low", lowHertz), tone("High", highHertz)}, cue, false, 2);
        for (const double onset : played.onsets) {
            const Sound before = played.capture.span(onset + 0.02, 0.1);
            EXPECT_NEAR(amplitudeAt(before, lowHertz), full, 0.05 * full);
            EXPECT_NEAR(amplitudeAt(before, highHertz), full, 0.05 * full);
            const Sound after = played.capture.span(onset + 0.19, 10 / lowHertz * 2);
            EXPECT_LT(amplitudeAt(after, lowHertz), 0.05 * full);
            EXPECT_NEAR(amplitudeAt(after, highHertz), row.wholeCue ? 0.0 : full, 0.05 * full);
        }
    }
}

// The frequency of the left channel over a stretch, by where it rises through
// zero.
double hertzOf(const Sound& sound) {
    std::vector<double> rises;
    for (std::size_t f = 1; f < sound.frames(); ++f) {
        const double a = sound.samples[(f - 1) * std::size_t(sound.channels)];
        const double b = sound.samples[f * std::size_t(sound.channels)];
        if (a < 0.0 && b >= 0.0) {
            rises.push_back(double(f - 1) + a / (a - b));
        }
    }
    return rises.size() < 2
               ? 0.0
               : double(rises.size() - 1) * sound.sampleRate / (rises.back() - rises.front());
}

// Four periods of the tone around a point sound as its track would at this
// volume or pitch (in hundredths of a decibel or in cents).
void expectTrackAt(const Sound& capture, double at, BankEvent::Kind kind, double value) {
    const double hertz =
        kind == BankEvent::Kind::pitch ? lowHertz * std::pow(2.0, value / 1200.0) : lowHertz;
    const double share = kind == BankEvent::Kind::volume ? std::pow(10.0, value / 2000.0) : 1.0;
    const double full = 0.5 * SoundEngine::effectsLevel;
    const double span = 4 / hertz;
    const Sound heard = capture.span(at - span / 2, span);
    EXPECT_NEAR(amplitudeAt(heard, hertz), share * full, 0.08 * share * full);
    EXPECT_NEAR(hertzOf(heard), hertz, 0.02 * hertz);
}

// A volume or pitch event 50 ms into the tone that adds its value to the
// track's and falls three times more, 40 ms apart: heard in the middle of each
// step, the track has moved by its value once more each time, and no more
// after the last.
TEST(BankFeatures, RepeatingEventsFallAgainAsOftenAsTheySay) {
    using Kind = BankEvent::Kind;
    struct Row {
        const char* what;
        Kind kind;
        float step;
    };
    const Row rows[] = {
        {"a repeating volume event", Kind::volume, -300.0f},
        {"a repeating pitch event", Kind::pitch, -200.0f},
    };
    constexpr double start = 0.05;
    constexpr double apart = 0.04;
    constexpr int repeats = 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BankCue cue{"Tone", 0, false, 50};
        BankEvent event{row.kind, std::uint16_t(start * 1000), row.step};
        event.adds = true;
        event.repeats = repeats;
        event.repeatMilliseconds = std::uint16_t(apart * 1000);
        cue.events = {event};
        const Played played = playTone({tone("Low", lowHertz)}, cue, false, 2);
        for (const double onset : played.onsets) {
            for (int fallen = 0; fallen <= repeats + 3; ++fallen) {
                SCOPED_TRACE(std::to_string(fallen) + " falls");
                // 25 ms before the next fall is due: the engine times events
                // from the pass the cue was played in, a pass before it
                // sounds, so they fall up to a pass early.
                expectTrackAt(played.capture, onset + start + apart * fallen - 0.025, row.kind,
                              row.step * std::min(fallen, repeats + 1));
            }
        }
    }
}

// A ramp 50 ms into the tone, over 200 ms, from a value other than the
// track's: heard at points along it, the volume or pitch is where the ramp has
// come to by then, and it holds at the ramp's end.
TEST(BankFeatures, RampsMoveTheirTrackAlongThemAsTheyPlay) {
    using Kind = BankEvent::Kind;
    struct Row {
        const char* what;
        Kind kind;
        float from;
        float to;
    };
    const Row rows[] = {
        {"a volume ramp", Kind::volume, -300.0f, -1500.0f},
        {"a pitch ramp", Kind::pitch, 600.0f, -600.0f},
    };
    constexpr double start = 0.05;
    constexpr double length = 0.2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BankCue cue{"Tone", 0, false, 50};
        cue.events = {{row.kind, std::uint16_t(start * 1000), row.from, row.to,
                       std::uint16_t(length * 1000)}};
        const Played played = playTone({tone("Low", lowHertz)}, cue, false, 2);
        for (const double onset : played.onsets) {
            for (const double along : {0.25, 0.5, 0.75, 1.0, 1.1}) {
                SCOPED_TRACE("at " + std::to_string(along) + " of the ramp");
                expectTrackAt(played.capture, onset + start + along * length, row.kind,
                              row.from + (row.to - row.from) * std::min(along, 1.0));
            }
        }
    }
}

// A wave of a burst and a silence plays as many times as its event's loop
// count says, each time whole and heard apart, then stops for good. The
// installed engine counts the first play in the loop count, so that 0 and 1
// both play the wave once; each play again starts in the pass after the one
// the last ended in.
TEST(BankFeatures, AWavePlaysAsManyTimesAsItsLoopCountSays) {
    constexpr double burst = 0.04;
    constexpr double length = 0.07;
    constexpr double pass = 0.01;
    BankWave wave = tone("Burst", lowHertz, burst);
    wave.samples.resize(std::size_t(length * rate), 0);
    const double full = 0.5 * SoundEngine::effectsLevel;
    for (const std::uint8_t loopCount : {0, 1, 2, 4}) {
        SCOPED_TRACE("a loop count of " + std::to_string(loopCount));
        BankCue cue{"Tone", 0, false, 50};
        cue.loopCount = loopCount;
        const Played played = playTone({wave}, cue, false, 2);
        for (const double onset : played.onsets) {
            // Where bursts start, by the level of 5 ms stretches, till the next play.
            std::vector<double> bursts;
            bool loud = false;
            for (double at = onset; at < onset + 0.38; at += 0.005) {
                const double level = rmsOf(played.capture.span(at, 0.005)) * std::sqrt(2.0);
                if (!loud && level > 0.5 * full) {
                    bursts.push_back(at);
                }
                loud = level > 0.5 * full || (loud && level > 0.05 * full);
            }
            EXPECT_EQ(bursts.size(), std::max<std::size_t>(loopCount, 1));
            if (bursts.empty()) {
                continue;
            }
            EXPECT_NEAR(bursts[0], onset, 0.001);
            for (std::size_t i = 1; i < bursts.size(); ++i) {
                EXPECT_GE(bursts[i] - bursts[i - 1], length - 0.001) << "a play cut short";
                EXPECT_LE(bursts[i] - bursts[i - 1], length + pass + 0.001) << "a play late";
            }
        }
    }
}

// Global settings beside the banks: a curve turns a cue down as far as its
// variable's first value says, an interactive table plays the entry that
// value falls in, an effect preset adds a reverb's tail after the wave, and a
// category of their own is out of reach of the effects' volume.
TEST(BankFeatures, GlobalSettingsShapeWhatTheCuesPlay) {
    GlobalSettings settings;
    settings.categories = {{"Global", 0xFFFF}, {"Default", 0}, {"Music", 0}, {"Ambience", 0}};
    settings.variables = {{"Level", 0.75f}};
    // Down 12 dB at 1, so 9 dB at 0.75.
    settings.curves = {{0, 0, {{0.0f, 0.0f}, {1.0f, -1200.0f}}}};
    settings.reverbPresets = 1;
    const WrittenSettings written = encodeGlobalSettings(settings);
    const std::vector<BankWave> waves = {tone("Low", lowHertz), tone("High", highHertz)};
    const auto cue = [](auto change) {
        BankCue c{"Tone", 0, false, 50};
        change(c);
        return c;
    };
    struct Row {
        const char* what;
        BankCue cue;
        double lowShare;  // of the plain tone's level
        double highShare;
        bool tail;  // the reverb, wet alone, adds to the tone while it plays
    };
    const Row rows[] = {
        {"a plain cue", cue([](BankCue&) {}), 1.0, 0.0, false},
        {"a runtime parameter curve", cue([&](BankCue& c) { c.curves = {written.curvesAt[0]}; }),
         std::pow(10.0, -900.0 / 2000.0), 0.0, false},
        {"an interactive variation", cue([](BankCue& c) {
             c.variation = {0, 1};
             c.interactiveVariable = 0;
         }),
         0.0, 1.0, false},
        {"an effect preset", cue([&](BankCue& c) { c.effectPresets = {written.presetsAt[0]}; }),
         1.0, 0.0, true},
        // Held by the global category alone, as the game sets only the effects' and the music's.
        {"a category of their own", cue([](BankCue& c) { c.category = 3; }),
         1.0 / SoundEngine::effectsLevel, 0.0, false},
    };
    const double full = 0.5 * SoundEngine::effectsLevel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Played played = playTone(waves, row.cue, false, 4, written.bytes);
        for (const double onset : played.onsets) {
            const Sound sounded = played.capture.span(onset + 0.02, toneSeconds - 0.04);
            const double low = amplitudeAt(sounded, lowHertz);
            if (row.tail) {
                EXPECT_GT(low, 0.95 * full);
            } else {
                EXPECT_NEAR(low, row.lowShare * full, 0.05 * full);
            }
            EXPECT_NEAR(amplitudeAt(sounded, highHertz), row.highShare * full, 0.05 * full);
            const float after = rmsOf(played.capture.span(onset + toneSeconds + 0.02, 0.1));
            if (row.tail) {
                EXPECT_GT(after, 0.01 * full) << "no reverb after the wave";
            } else {
                EXPECT_LT(after, 0.001 * full);
            }
        }
    }
}

}  // namespace
