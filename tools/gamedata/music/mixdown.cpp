#include "music/mixdown.h"

#include <algorithm>
#include <cmath>

#include "music/instruments.h"

namespace {

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct PanGains {
    float left;
    float right;
};

// Constant power across the field; one channel takes the fold-down of both.
PanGains panGains(float pan, int channels) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.7853981633974483;
    const auto left = static_cast<float>(std::cos(angle));
    const auto right = static_cast<float>(std::sin(angle));
    if (channels == 1) {
        return {0.5f * (left + right), 0.0f};
    }
    return {left, right};
}

}  // namespace

std::vector<float> renderScore(const Score& score, double fromSeconds, double seconds,
                               int sampleRate, int channels) {
    const std::int64_t pass = std::max<std::int64_t>(1, std::llround(score.seconds * sampleRate));
    const std::int64_t first = std::llround(fromSeconds * sampleRate);
    const std::int64_t count = std::max<std::int64_t>(0, std::llround(seconds * sampleRate));
    std::vector<float> out(static_cast<std::size_t>(count) * channels, 0.0f);
    for (std::size_t index = 0; index < score.notes.size(); ++index) {
        const Note& note = score.notes[index];
        const std::int64_t onset = std::llround(note.start * sampleRate);
        const auto length = static_cast<std::int64_t>(soundSeconds(note) * sampleRate);
        // Every pass whose copy of the note reaches into the span.
        const std::int64_t firstPass = floorDivide(first - onset - length, pass) + 1;
        const std::int64_t lastPass = floorDivide(first + count - onset - 1, pass);
        if (firstPass > lastPass) {
            continue;
        }
        const std::vector<float> sound =
            renderNote(note, sampleRate, static_cast<unsigned>(index * 7919u + 17u));
        const PanGains gains = panGains(note.pan, channels);
        for (std::int64_t p = firstPass; p <= lastPass; ++p) {
            const std::int64_t start = onset + p * pass;
            const std::int64_t from = std::max(start, first);
            const std::int64_t to = std::min(start + length, first + count);
            for (std::int64_t s = from; s < to; ++s) {
                const float value = sound[static_cast<std::size_t>(s - start)];
                float* frame = &out[static_cast<std::size_t>(s - first) * channels];
                frame[0] += value * gains.left;
                if (channels == 2) {
                    frame[1] += value * gains.right;
                }
            }
        }
    }
    return out;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}
