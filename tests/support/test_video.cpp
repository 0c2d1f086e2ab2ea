#include "support/test_video.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

constexpr int width = 64;
constexpr int height = 48;

// Half of full scale, the phase carried on from one stretch to the next.
SoundTrack tones(const std::vector<ColourStretch>& stretches, int rate) {
    SoundTrack track;
    track.sampleRate = rate;
    track.channels = 2;
    double phase = 0.0;
    for (const ColourStretch& s : stretches) {
        const auto frames = rate > 0 ? std::lround(s.seconds * rate) : 0;
        for (long i = 0; i < frames; ++i) {
            const auto sample =
                static_cast<std::int16_t>(std::lround(0.5 * std::sin(phase) * 32767));
            track.samples.push_back(sample);
            track.samples.push_back(sample);
            phase += 2 * std::numbers::pi * s.hertz / rate;
        }
    }
    return track;
}

}  // namespace

double lengthOf(const std::vector<ColourStretch>& stretches) {
    double seconds = 0.0;
    for (const ColourStretch& s : stretches) {
        seconds += s.seconds;
    }
    return seconds;
}

std::vector<std::uint8_t> colourVideo(const std::vector<ColourStretch>& stretches,
                                      const VideoForm& form) {
    AviWriter writer(width, height, form.framesPerSecond, tones(stretches, form.sampleRate),
                     form.codecs);
    for (const ColourStretch& s : stretches) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), {std::uint8_t(s.rgb >> 16), std::uint8_t(s.rgb >> 8),
                                     std::uint8_t(s.rgb), 255});
        }
        const auto frames = std::lround(s.seconds * form.framesPerSecond);
        for (long f = 0; f < frames; ++f) {
            if (!writer.addFrame(rgba.data())) {
                throw std::runtime_error("cannot encode the test video: " + writer.error());
            }
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!writer.finish(bytes)) {
        throw std::runtime_error("cannot finish the test video: " + writer.error());
    }
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
