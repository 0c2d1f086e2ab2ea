#include "intro_fanfare.h"

#include <algorithm>
#include <cmath>

#include "music/mixdown.h"
#include "music/themes.h"

namespace {

constexpr double fadeSeconds = 0.5;

}  // namespace

double introBarSeconds() {
    return menuBarSeconds();
}

SoundTrack introFanfare(double seconds, int sampleRate, int channels) {
    std::vector<float> horns = renderScore(menuFanfare(), 0.0, seconds, sampleRate, channels);
    const auto frames = horns.size() / static_cast<std::size_t>(channels);
    const auto fadeFrames = static_cast<std::size_t>(std::lround(fadeSeconds * sampleRate));
    const std::size_t fadeFrom = frames - std::min(frames, fadeFrames);
    for (std::size_t i = fadeFrom * static_cast<std::size_t>(channels); i < horns.size(); ++i) {
        const std::size_t frame = i / static_cast<std::size_t>(channels);
        horns[i] *= static_cast<float>(double(frames - frame) / double(fadeFrames));
    }
    return {sampleRate, channels, toPcm16(horns)};
}
