#include "intro_fanfare.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Note {
    double start;     // seconds
    double length;    // seconds, before the release
    double midi;      // pitch, 69 is the A of 440 Hz
    double loudness;  // 0..1
};

// Pickup, the long note under the title, the answer, the closing chord.
const std::vector<Note> brass = {
    {1.52, 0.12, 67, 0.55}, {1.68, 0.12, 72, 0.55}, {1.84, 0.12, 76, 0.6},  {2.00, 0.85, 79, 0.7},
    {2.00, 0.85, 72, 0.35}, {2.00, 0.85, 76, 0.35}, {2.92, 0.16, 76, 0.55}, {3.10, 0.16, 77, 0.55},
    {3.28, 0.16, 79, 0.6},  {3.50, 1.70, 84, 0.6},  {3.50, 1.70, 79, 0.4},  {3.50, 1.70, 76, 0.4},
    {3.50, 1.70, 72, 0.4},  {3.50, 1.70, 60, 0.35},
};

const std::vector<Note> timpani = {
    {0.30, 0.0, 43, 0.5}, {1.20, 0.0, 43, 0.35}, {1.36, 0.0, 43, 0.4},
    {2.00, 0.0, 48, 0.7}, {3.50, 0.0, 48, 0.8},  {3.50, 0.0, 36, 0.6},
};

double frequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A bright tone: odd and even harmonics falling off, a quick swell, a slow fade.
double brassAt(const Note& n, double t) {
    constexpr double attack = 0.03;
    constexpr double release = 0.35;
    if (t < 0.0 || t > n.length + release) {
        return 0.0;
    }
    double envelope = std::min(1.0, t / attack) * (0.85 + 0.15 * std::exp(-t * 6.0));
    if (t > n.length) {
        envelope *= 1.0 - (t - n.length) / release;
    }
    const double f = frequency(n.midi) * (1.0 + 0.003 * std::sin(2 * std::numbers::pi * 5.0 * t));
    double tone = 0.0;
    for (int k = 1; k <= 6; ++k) {
        tone += std::sin(2 * std::numbers::pi * f * k * t) / (k * (k > 2 ? 1.6 : 1.0));
    }
    return n.loudness * envelope * tone * 0.18;
}

// A struck drum: a low tone that sags a little in pitch and dies away.
double timpaniAt(const Note& n, double t) {
    if (t < 0.0 || t > 1.5) {
        return 0.0;
    }
    const double f = frequency(n.midi);
    const double phase = 2 * std::numbers::pi * f * (t + 0.02 * (1.0 - std::exp(-t * 8.0)));
    return n.loudness * std::exp(-t * 3.0) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * 0.45;
}

}  // namespace

SoundTrack introFanfare(double seconds, int sampleRate, int channels) {
    SoundTrack track;
    track.sampleRate = sampleRate;
    track.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    track.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        double left = 0.0;
        double right = 0.0;
        // The brass a little to the left, the drums a little to the right.
        for (const Note& n : brass) {
            const double v = brassAt(n, t - n.start);
            left += v * 0.6;
            right += v * 0.4;
        }
        for (const Note& n : timpani) {
            const double v = timpaniAt(n, t - n.start);
            left += v * 0.45;
            right += v * 0.55;
        }
        const double values[2] = {left, right};
        for (int c = 0; c < channels; ++c) {
            const double v = channels == 1 ? (left + right) * 0.5 : values[c % 2];
            track.samples.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
        }
    }
    return track;
}
