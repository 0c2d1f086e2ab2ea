#include "platform/dshow/sound_output.h"

#include <SDL.h>

#include "platform/files/report.h"

bool SoundOutput::open(int sampleRate, int channels) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportFault("audio device", "none; the video plays silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    SDL_AudioSpec given{};
    // No changes allowed: SDL converts to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, 0);
    if (device_ == 0) {
        reportFault("audio device", "cannot be opened; the video plays silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = channels;
    return true;
}

void SoundOutput::queue(const std::int16_t* samples, std::size_t count) {
    if (device_ != 0 && count != 0) {
        SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
    }
}

std::size_t SoundOutput::queuedFrames() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) / (sizeof(std::int16_t) * channels_) : 0;
}

void SoundOutput::start() {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

void SoundOutput::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
}
