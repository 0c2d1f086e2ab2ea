#include "avi_writer.h"

#include <algorithm>
#include <string>

#include "jpeg_writer.h"
#include "output_file.h"

namespace {

constexpr std::uint32_t hasIndex = 0x10;
constexpr std::uint32_t keyFrame = 0x10;

void fourcc(std::vector<std::uint8_t>& out, const char* code) {
    out.insert(out.end(), code, code + 4);
}

// Writes a chunk header with a size to fill in later; returns where the size goes.
std::size_t open(std::vector<std::uint8_t>& out, const char* code) {
    fourcc(out, code);
    put32(out, 0);
    return out.size() - 4;
}

void close(std::vector<std::uint8_t>& out, std::size_t sizeAt) {
    const auto size = static_cast<std::uint32_t>(out.size() - sizeAt - 4);
    for (int i = 0; i < 4; ++i) {
        out[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    if (out.size() % 2 != 0) {
        out.push_back(0);  // chunks start on even offsets
    }
}

}  // namespace

std::vector<std::uint8_t> encodeMjpegAvi(const std::vector<Image>& frames, int framesPerSecond) {
    std::vector<std::vector<std::uint8_t>> jpegs;
    std::size_t largest = 0;
    for (const Image& f : frames) {
        jpegs.push_back(encodeJpeg(f, 85));
        largest = std::max(largest, jpegs.back().size());
    }
    const auto width = static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].width());
    const auto height = static_cast<std::uint32_t>(frames.empty() ? 0 : frames[0].height());
    const auto count = static_cast<std::uint32_t>(frames.size());
    const auto buffer = static_cast<std::uint32_t>(largest);

    std::vector<std::uint8_t> out;
    const std::size_t riff = open(out, "RIFF");
    fourcc(out, "AVI ");

    const std::size_t headers = open(out, "LIST");
    fourcc(out, "hdrl");
    const std::size_t main = open(out, "avih");
    put32(out, 1000000u / static_cast<std::uint32_t>(framesPerSecond));
    put32(out, buffer * static_cast<std::uint32_t>(framesPerSecond));
    put32(out, 0);
    put32(out, hasIndex);
    put32(out, count);
    put32(out, 0);
    put32(out, 1);  // streams
    put32(out, buffer);
    put32(out, width);
    put32(out, height);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    close(out, main);

    const std::size_t streamList = open(out, "LIST");
    fourcc(out, "strl");
    const std::size_t stream = open(out, "strh");
    fourcc(out, "vids");
    fourcc(out, "MJPG");
    put32(out, 0);  // flags
    put32(out, 0);  // priority and language
    put32(out, 0);  // initial frames
    put32(out, 1);  // scale: the rate is frames per second
    put32(out, static_cast<std::uint32_t>(framesPerSecond));
    put32(out, 0);
    put32(out, count);
    put32(out, buffer);
    put32(out, 0xFFFFFFFF);  // default quality
    put32(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    close(out, stream);
    const std::size_t format = open(out, "strf");
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    fourcc(out, "MJPG");
    put32(out, width * height * 3);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    close(out, format);
    close(out, streamList);
    close(out, headers);

    const std::size_t movie = open(out, "LIST");
    const std::size_t movieStart = out.size();
    fourcc(out, "movi");
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;
    for (const auto& jpeg : jpegs) {
        index.emplace_back(static_cast<std::uint32_t>(out.size() - movieStart),
                           static_cast<std::uint32_t>(jpeg.size()));
        const std::size_t frame = open(out, "00dc");
        out.insert(out.end(), jpeg.begin(), jpeg.end());
        close(out, frame);
    }
    close(out, movie);

    // Offsets count from the "movi" code, as the players expect.
    const std::size_t indexChunk = open(out, "idx1");
    for (const auto& [offset, size] : index) {
        fourcc(out, "00dc");
        put32(out, keyFrame);
        put32(out, offset);
        put32(out, size);
    }
    close(out, indexChunk);
    close(out, riff);
    return out;
}
