#include "media/disk_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "media/sound_engine.h"

namespace {

constexpr int outputRate = 48000;
constexpr int outputChannels = 2;
constexpr std::size_t frameBytes = sizeof(float) * outputChannels;
// Quieter than anything the banks play, louder than rounding.
constexpr float audible = 1e-4f;
// The game gives the engine its work once a frame; asked much more often, the
// engine's own thread waits too long for its turn.
constexpr auto workInterval = std::chrono::milliseconds(2);

}  // namespace

DiskAudio::DiskAudio(Pace pace) {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() / ("keelar-audio-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(counter++) + ".raw"))
                .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    // Milliseconds the driver waits between buffers of 10 ms; by default, 10.
    if (pace == Pace::Real) {
        unsetenv("SDL_DISKAUDIODELAY");
    } else {
        setenv("SDL_DISKAUDIODELAY", pace == Pace::Full ? "0" : "1", 1);
    }
    setenv("SDL_AUDIO_FREQUENCY", std::to_string(outputRate).c_str(), 1);
    setenv("SDL_AUDIO_CHANNELS", std::to_string(outputChannels).c_str(), 1);
}

DiskAudio::~DiskAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

double DiskAudio::secondsWritten() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path_, error);
    return error ? 0.0 : double(bytes) / (sizeof(float) * outputChannels * outputRate);
}

bool DiskAudio::waitUntil(double seconds, SoundEngine& engine) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (secondsWritten() < seconds) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the output wrote only " << secondsWritten() << " s of " << seconds;
            return false;
        }
        engine.doWork();
        std::this_thread::sleep_for(workInterval);
    }
    return true;
}

double DiskAudio::waitForSound(double from, SoundEngine& engine) const {
    std::ifstream file(path_, std::ios::binary);
    const auto first = static_cast<std::size_t>(from * outputRate);
    std::size_t frame = first;
    file.seekg(static_cast<std::streamoff>(first * frameBytes));
    float samples[outputChannels];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        // Frames are read only once they are whole in the file.
        while (double(frame + 1) / outputRate <= secondsWritten() &&
               file.read(reinterpret_cast<char*>(samples), frameBytes)) {
            for (float s : samples) {
                if (std::fabs(s) > audible) {
                    return double(frame) / outputRate;
                }
            }
            ++frame;
        }
        file.clear();
        engine.doWork();
        std::this_thread::sleep_for(workInterval);
    }
    ADD_FAILURE() << "no sound after " << from << " s";
    return -1.0;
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
