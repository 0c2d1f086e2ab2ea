#pragma once

#include <cstddef>
#include <cstdint>

class AudioEngine;
class AudioStream;

// Internal to the video player: the video's sound as a stream of the audio
// engine, which holds the one audio output, fed from the main thread.
class SoundOutput {
  public:
    SoundOutput() = default;
    ~SoundOutput() { close(); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // A stream for 16-bit samples, not yet started. False, with one line on
    // standard error, when there is no audio output: the video plays silent.
    bool open(int sampleRate, int channels);
    bool isOpen() const { return live() != nullptr; }
    // Samples with the channels interleaved; dropped while nothing is open.
    void queue(const std::int16_t* samples, std::size_t count);
    // What is queued and not yet played, in samples per channel.
    std::size_t queuedFrames() const;
    void start();
    // What is queued still plays out.
    void close();

  private:
    // The stream, unless the engine that made it has shut down since.
    AudioStream* live() const;

    AudioEngine* engine_ = nullptr;
    AudioStream* stream_ = nullptr;
};
