#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dshow/media_stream.h"

struct SwsContext;

// Internal to the video player: the pictures of a video file, in file order.
struct VideoPicture {
    double seconds = 0.0;  // when it is due, from the start of the video
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

class PictureReader {
  public:
    PictureReader() = default;
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    bool open(MediaBytes bytes, std::string& error);
    // The next picture; a picture without a time follows the one before it. A
    // picture too large or in a form that cannot be converted is passed over (Later).
    ReadResult next(VideoPicture& out, int packetBudget);
    // How long one picture shows.
    double pictureSeconds() const { return stream_.pictureSeconds(); }

  private:
    bool convert(VideoPicture& out);

    MediaStream stream_;
    SwsContext* converter_ = nullptr;
    // What the converter writes, its rows padded.
    std::vector<std::uint8_t> scaled_;
    double lastSeconds_ = 0.0;
    bool any_ = false;
};
