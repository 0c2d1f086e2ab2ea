#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// Internal to the video player: one stream of a video file held in memory,
// demuxed and decoded by FFmpeg. The picture and the sound each read the file
// through a stream of their own, so neither holds packets for the other.
using MediaBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class StreamKind { Picture, Sound };

// Frame: one was decoded. Later: the packet budget ran out first. End: the
// stream has nothing more (a decoder that fails for good ends it too).
enum class ReadResult { Frame, Later, End };

// The largest picture a file may have: a bigger one is refused before it is allocated.
inline constexpr int maxPictureSide = 4096;

class MediaStream {
  public:
    MediaStream();
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    // Only AVI files are read. False, with the fault in `error`, when the bytes
    // are none or hold no stream of the kind that a decoder can open.
    bool open(MediaBytes bytes, StreamKind kind, std::string& error);

    // Decodes the next frame into frame(), reading at most packetBudget packets.
    // Packets that do not decode are skipped.
    ReadResult next(int packetBudget);
    AVFrame* frame() const { return frame_; }
    AVCodecContext* decoder() const { return decoder_; }

    // A frame's time in seconds, from its best-effort timestamp; NaN when it has none.
    double frameSeconds() const;
    // How long one picture shows, from the stream's frame rate.
    double pictureSeconds() const;

  private:
    struct Input;
    std::unique_ptr<Input> input_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int streamIndex_ = -1;
    bool drained_ = false;
};
