#pragma once

#include <FAudio.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/xact/audio_engine.h"

// Internal to the audio engine: a stream on one voice of its mixer. The mixer
// reads the samples where they lie, so each block handed to the voice is kept
// until it has played. A piece goes to the voice as it comes; once the voice
// holds all the blocks it may, what comes gathers in one block that it takes
// at the first look after a place is free.
class MixerStream final : public AudioStream {
  public:
    // Takes the voice of the mixer, which is destroyed with the stream.
    MixerStream(FAudio* mixer, FAudioSourceVoice* voice, int channels)
        : mixer_(mixer), voice_(voice), channels_(channels) {}
    ~MixerStream();
    MixerStream(const MixerStream&) = delete;
    MixerStream& operator=(const MixerStream&) = delete;

    void queue(const std::int16_t* samples, std::size_t count) override;
    std::size_t queuedFrames() override;
    void start() override;
    void finish() override { finishing_ = true; }

    // Lets go of the blocks played and hands the voice what is waiting.
    void topUp();
    // Finished, and everything queued has played.
    bool playedOut();

  private:
    FAudio* mixer_;
    FAudioSourceVoice* voice_;
    int channels_;
    std::deque<std::vector<std::int16_t>> submitted_;
    std::vector<std::int16_t> waiting_;
    std::uint64_t framesQueued_ = 0;
    bool finishing_ = false;
};
