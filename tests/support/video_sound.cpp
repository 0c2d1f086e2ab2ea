#include "support/video_sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/dshow/sound_reader.h"

bool readVideoSound(const std::string& path, Sound& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    SoundReader reader;
    if (!reader.open(bytes, error)) {
        return false;
    }
    out = Sound{SoundReader::channels, reader.sampleRate(), {}};
    std::vector<std::int16_t> chunk;
    for (ReadResult result; (result = reader.next(chunk, 64)) != ReadResult::End;) {
        if (result == ReadResult::Frame) {
            for (std::int16_t s : chunk) {
                out.samples.push_back(s / 32768.0f);
            }
        }
    }
    return true;
}

namespace {

// The channels folded into one, from frame `first` on, `count` frames.
std::vector<double> folded(const Sound& sound, std::size_t first, std::size_t count) {
    std::vector<double> out(count, 0.0);
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t f = 0; f < count && first + f < sound.frames(); ++f) {
        for (std::size_t c = 0; c < channels; ++c) {
            out[f] += sound.samples[(first + f) * channels + c];
        }
    }
    return out;
}

}  // namespace

double startInMix(const Sound& mix, const Sound& sound, double around, double range) {
    const auto window = static_cast<std::size_t>(0.5 * sound.sampleRate);
    const std::vector<double> known = folded(sound, 0, window);
    const auto lowest = static_cast<long>(std::lround((around - range) * mix.sampleRate));
    const auto highest = static_cast<long>(std::lround((around + range) * mix.sampleRate));
    const std::size_t from = static_cast<std::size_t>(std::max(0L, lowest));
    const std::vector<double> heard = folded(mix, from, window + std::size_t(highest - lowest));
    double best = -2.0;
    long bestLag = lowest;
    for (long lag = std::max(0L, lowest); lag <= highest; ++lag) {
        const std::size_t at = std::size_t(lag) - from;
        double dot = 0.0, power = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            dot += heard[at + i] * known[i];
            power += heard[at + i] * heard[at + i];
        }
        const double likeness = power > 0.0 ? dot / std::sqrt(power) : 0.0;
        if (likeness > best) {
            best = likeness;
            bestLag = lag;
        }
    }
    return double(bestLag) / mix.sampleRate;
}

Sound withoutSilences(const Sound& sound) {
    constexpr std::size_t shortest = 16;
    const auto channels = static_cast<std::size_t>(sound.channels);
    const auto silent = [&](std::size_t frame) {
        const float* samples = &sound.samples[frame * channels];
        return std::all_of(samples, samples + channels, [](float s) { return s == 0.0f; });
    };
    Sound out{sound.channels, sound.sampleRate, {}};
    for (std::size_t frame = 0; frame < sound.frames();) {
        std::size_t quietEnd = frame;
        while (quietEnd < sound.frames() && silent(quietEnd)) {
            ++quietEnd;
        }
        if (quietEnd - frame >= shortest) {
            frame = quietEnd;
            continue;
        }
        const std::size_t next = std::max(quietEnd, frame + 1);
        out.samples.insert(out.samples.end(), sound.samples.begin() + frame * channels,
                           sound.samples.begin() + next * channels);
        frame = next;
    }
    return out;
}
