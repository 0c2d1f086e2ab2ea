#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dshow/media_stream.h"

struct SwrContext;

// Internal to the video player: the sound track of a video file as 16-bit
// stereo at the track's own rate.
class SoundReader {
  public:
    static constexpr int channels = 2;

    SoundReader() = default;
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    // Also refuses a track whose rate no audio device plays.
    bool open(MediaBytes bytes, std::string& error);
    int sampleRate() const { return rate_; }
    // The next stretch of sound, channels interleaved, in place of what
    // `samples` held. Sound the converter cannot take is passed over (Later).
    ReadResult next(std::vector<std::int16_t>& samples, int packetBudget);

  private:
    bool convertFrom(const struct AVFrame& frame);

    MediaStream stream_;
    SwrContext* converter_ = nullptr;
    int rate_ = 0;
    int inputFormat_ = -1;
    int inputRate_ = 0;
    int inputChannels_ = 0;
    bool flushed_ = false;
};
