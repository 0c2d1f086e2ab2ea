#include "formats/png_writer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// PNG stores numbers with the high byte first, so 00 00 01 02 reads as 258. Each byte is widened
// before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG into chunks, checking every checksum on the way.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    // The first chunk follows the signature of 8 bytes.
    std::size_t at = 8;
    // A chunk without data still takes 12 bytes: length, type and checksum at 4 bytes each.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = readU32(&png[at]);
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
        chunk.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
        // The checksum covers the type and the data but not the length field, hence the start at
        // +4 and the size of length + 4.
        EXPECT_EQ(readU32(&png[at + 8 + length]), crc32(0, &png[at + 4], length + 4)) << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

TEST(PngWriter, EncodesRowsTopDownWithValidChunks) {
    const int width = 3;
    const int height = 2;
    std::vector<std::uint8_t> rgba(width * height * 4);
    // The 24 bytes run from 0 to 161 without a repeat, so swapped channels, pixels or rows would
    // show.
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = std::uint8_t(i * 7);
    }
    const std::vector<std::uint8_t> png = encodePng(width, height, rgba.data());
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    const std::vector<Chunk> chunks = chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    // Two sizes of 4 bytes and five fields of one byte make 13.
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(readU32(&chunks[0].data[0]), 3u);
    EXPECT_EQ(readU32(&chunks[0].data[4]), 2u);
    EXPECT_EQ(chunks[0].data[8], 8);  // bit depth
    EXPECT_EQ(chunks[0].data[9], 6);  // RGBA

    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument asks for four channels per pixel, so the result has the same layout as
    // rgba.
    stbi_uc* decoded = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + rgba.size()), rgba);
    stbi_image_free(decoded);
}

// A writer of a format says nothing of its own: the caller, who knows what
// the file was for, tells of it.
TEST(PngWriter, WritesTheEncodingToAFileAndFailsQuietlyOnAnUnwritablePath) {
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    const std::string path = testing::TempDir() + "png_writer_test.png";
    ASSERT_TRUE(writePng(path, 1, 1, pixel));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(written, encodePng(1, 1, pixel));
    std::remove(path.c_str());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 1, 1, pixel));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
