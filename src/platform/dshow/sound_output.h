#pragma once

#include <cstddef>
#include <cstdint>

// Internal to the video player: the video's own stream on the audio device,
// beside the sound engine's, fed from the main thread.
class SoundOutput {
  public:
    SoundOutput() = default;
    ~SoundOutput() { close(); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the default device for 16-bit samples, paused. False, with one line
    // on standard error, when there is no audio device: the video plays silent.
    bool open(int sampleRate, int channels);
    bool isOpen() const { return device_ != 0; }
    // Samples with the channels interleaved; dropped while nothing is open.
    void queue(const std::int16_t* samples, std::size_t count);
    // What is queued and not yet taken by the device, in samples per channel.
    std::size_t queuedFrames() const;
    void start();
    // Drops what has not played yet.
    void close();

  private:
    std::uint32_t device_ = 0;
    int channels_ = 0;
};
