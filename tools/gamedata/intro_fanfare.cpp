#include "intro_fanfare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/themes.h"

namespace {

constexpr int themeBars = 16;
constexpr int firstBar = 4;  // counted from 0: the phrase that answers the opening one
constexpr int phraseBars = 4;
constexpr double fadeSeconds = 0.8;
constexpr double peak = 0.5;

}  // namespace

double introBarSeconds() {
    return menuTheme().seconds / themeBars;
}

SoundTrack introFanfare(double seconds, int sampleRate, int channels) {
    const double phrase = phraseBars * introBarSeconds();
    const double sounding = std::min(seconds, phrase);
    SoundTrack track;
    track.sampleRate = sampleRate;
    track.channels = channels;
    track.samples = renderMenuTheme(firstBar * introBarSeconds(), sounding, sampleRate, channels);
    track.samples.resize(static_cast<std::size_t>(std::lround(seconds * sampleRate)) *
                             static_cast<std::size_t>(channels),
                         0);
    int loudest = 1;
    for (std::int16_t s : track.samples) {
        loudest = std::max(loudest, std::abs(int(s)));
    }
    const double gain = peak * 32767.0 / loudest;
    const auto fadeFrom = static_cast<std::size_t>((sounding - fadeSeconds) * sampleRate);
    const auto fadeFrames = static_cast<std::size_t>(fadeSeconds * sampleRate);
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
        const std::size_t frame = i / static_cast<std::size_t>(channels);
        const double fade =
            frame < fadeFrom ? 1.0
                             : std::max(0.0, 1.0 - double(frame - fadeFrom) / double(fadeFrames));
        track.samples[i] = static_cast<std::int16_t>(std::lround(track.samples[i] * gain * fade));
    }
    return track;
}
