#include "media/disk_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "media/sound_engine.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"

namespace {

constexpr int outputRate = 48000;
constexpr int outputChannels = 2;
constexpr double passSeconds = 1.0 / 60.0;

}  // namespace

DiskAudio::DiskAudio() {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() / ("keelar-audio-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(counter++) + ".raw"))
                .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_AUDIO_FREQUENCY", std::to_string(outputRate).c_str(), 1);
    setenv("SDL_AUDIO_CHANNELS", std::to_string(outputChannels).c_str(), 1);
    EXPECT_TRUE(enterScriptedMode(InputScript{}, passSeconds, 1e6));
}

DiskAudio::~DiskAudio() {
    leaveScriptedMode();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

double DiskAudio::now() const {
    return virtualClockSeconds();
}

void DiskAudio::advance(double seconds, SoundEngine& engine) const {
    const double until = now() + seconds - 1e-9;
    Message message;
    while (now() < until) {
        peekMessage(message);
        engine.doWork();
    }
}

Sound DiskAudio::capture() const {
    Sound sound;
    std::string error;
    EXPECT_TRUE(readCapture(path_, outputChannels, outputRate, sound, error)) << error;
    return sound;
}

std::string generatedBanks() {
    return std::string(KEELAR_GAME_PATH) + "/Audio/Keelar";
}
