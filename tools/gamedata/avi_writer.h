#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sound of a video: 16-bit samples with the channels interleaved.
struct SoundTrack {
    int sampleRate = 48000;
    int channels = 2;
    std::vector<std::int16_t> samples;
};

// What a file is encoded with besides the intro's own choices, so that the
// player's tests can make the files other writers make.
struct AviCodecs {
    // MPEG-4 with bidirectional frames in place of motion JPEG: the container
    // then gives the pictures no times of their own, only their order.
    bool bidirectionalPictures = false;
    // MPEG audio layer II, whose frames each say their rate, in place of PCM.
    bool layerTwoSound = false;
};

// Writes a video file: one motion-JPEG stream, every frame a key frame, and a
// 16-bit PCM sound stream when the sound track has samples. Flags and threads
// are fixed so that the same frames and sound always give the same bytes.
class AviWriter {
  public:
    AviWriter(int width, int height, int framesPerSecond, SoundTrack sound, AviCodecs codecs = {});
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // One frame of the writer's size, RGBA top row first, and the sound that
    // plays during it.
    bool addFrame(const std::uint8_t* rgba);
    // The rest of the sound, the index and the headers; then the file's bytes.
    bool finish(std::vector<std::uint8_t>& out);
    // What went wrong when a call returned false.
    const std::string& error() const;

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};
