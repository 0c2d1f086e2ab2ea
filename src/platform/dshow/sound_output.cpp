#include "platform/dshow/sound_output.h"

#include "platform/files/report.h"
#include "platform/xact/audio_engine.h"

bool SoundOutput::open(int sampleRate, int channels) {
    close();
    AudioEngine* engine = audioOutputEngine();
    if (engine == nullptr) {
        reportFault("audio output", "none; the video plays silent",
                    "the sound engine has no output");
        return false;
    }
    if (engine->createStream(sampleRate, channels, &stream_) != audioOk) {
        reportFault("audio output", "the video plays silent", engine->lastFault());
        return false;
    }
    engine_ = engine;
    return true;
}

AudioStream* SoundOutput::live() const {
    return stream_ != nullptr && audioOutputEngine() == engine_ ? stream_ : nullptr;
}

void SoundOutput::queue(const std::int16_t* samples, std::size_t count) {
    if (AudioStream* stream = live()) {
        stream->queue(samples, count);
    }
}

std::size_t SoundOutput::queuedFrames() const {
    AudioStream* stream = live();
    return stream != nullptr ? stream->queuedFrames() : 0;
}

void SoundOutput::start() {
    if (AudioStream* stream = live()) {
        stream->start();
    }
}

void SoundOutput::close() {
    if (AudioStream* stream = live()) {
        stream->finish();
    }
    stream_ = nullptr;
    engine_ = nullptr;
}
