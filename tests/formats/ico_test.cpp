#include "formats/ico.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/png_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putBe32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back((v >> shift) & 0xFF);
    }
}

struct Picture {
    int width;
    int height;
    int bits;  // directory bit count
    Bytes data;
};

Bytes iconFile(const std::vector<Picture>& pictures) {
    Bytes file;
    put16(file, 0);
    put16(file, 1);
    put16(file, pictures.size());
    std::uint32_t offset = 6 + 16 * pictures.size();
    for (const Picture& p : pictures) {
        file.push_back(p.width & 0xFF);
        file.push_back(p.height & 0xFF);
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, p.bits);
        put32(file, p.data.size());
        put32(file, offset);
        offset += p.data.size();
    }
    for (const Picture& p : pictures) {
        file.insert(file.end(), p.data.begin(), p.data.end());
    }
    return file;
}

// A bitmap entry: rows given top first as raw pixel bytes (unpadded, already
// in the bitmap's packing), plus a mask of transparent pixels.
Bytes bitmap(int width, int height, int bits, const std::vector<Bytes>& rows,
             const std::vector<std::vector<bool>>& transparent, const Bytes& palette = {}) {
    Bytes b;
    put32(b, 40);
    put32(b, width);
    put32(b, height * 2);
    put16(b, 1);
    put16(b, bits);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, palette.size() / 4);
    put32(b, 0);
    b.insert(b.end(), palette.begin(), palette.end());
    const std::size_t stride = (width * bits + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        Bytes row = rows[y];
        row.resize(stride, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    const std::size_t maskStride = (width + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < width; ++x) {
            if (transparent[y][x]) {
                row[x / 8] |= 0x80 >> (x % 8);
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A flat size-by-size 32-bit bitmap of one colour, for choosing between entries.
Picture solid(int size, int bits, std::uint8_t marker) {
    std::vector<Bytes> rows(size);
    for (Bytes& row : rows) {
        for (int x = 0; x < size; ++x) {
            row.insert(row.end(), {marker, 0, 0, 255});
        }
    }
    return Picture{size, size, bits,
                   bitmap(size, size, 32, rows,
                          std::vector<std::vector<bool>>(size, std::vector<bool>(size, false)))};
}

Bytes pixelAt(const IconImage& image, int x, int y) {
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return Bytes(p, p + 4);
}

IconImage decodeOk(const Bytes& file, int size = 32) {
    IconImage image;
    std::string error;
    EXPECT_TRUE(decodeIcon(file, size, image, error)) << error;
    return image;
}

TEST(IcoBitmap, ThirtyTwoBitPixelsKeepTheirAlphaAndComeOutTopRowFirst) {
    const Bytes file =
        iconFile({{2, 2, 32,
                   bitmap(2, 2, 32, {{1, 2, 3, 255, 4, 5, 6, 128}, {7, 8, 9, 0, 10, 11, 12, 64}},
                          {{false, false}, {true, false}})}});
    const IconImage image = decodeOk(file);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{3, 2, 1, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Bytes{6, 5, 4, 128}));
    EXPECT_EQ(pixelAt(image, 0, 1), (Bytes{9, 8, 7, 0}));
    EXPECT_EQ(pixelAt(image, 1, 1), (Bytes{12, 11, 10, 64}));
}

TEST(IcoBitmap, ThirtyTwoBitPixelsWithoutAlphaUseTheMask) {
    const Bytes file =
        iconFile({{2, 1, 32, bitmap(2, 1, 32, {{1, 2, 3, 0, 4, 5, 6, 0}}, {{true, false}})}});
    const IconImage image = decodeOk(file);
    EXPECT_EQ(pixelAt(image, 0, 0)[3], 0);
    EXPECT_EQ(pixelAt(image, 1, 0)[3], 255);
}

TEST(IcoBitmap, PalettedAndTrueColourRowsUnpackWithTheirPadding) {
    // Three pixels a row so that every depth needs row padding.
    const Bytes palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
    const std::vector<std::vector<bool>> mask = {{false, true, false}, {false, false, false}};
    const struct {
        const char* name;
        int bits;
        std::vector<Bytes> rows;
    } cases[] = {
        {"1 bit", 1, {{0b01000000}, {0b10100000}}},
        {"4 bit", 4, {{0x01, 0x20}, {0x10, 0x10}}},
        {"8 bit", 8, {{0, 1, 2}, {1, 0, 1}}},
        {"24 bit", 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {0, 255, 0, 0, 0, 255, 0, 255, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes usedPalette;
        if (c.bits <= 8) {
            usedPalette.assign(palette.begin(), palette.begin() + 4 * std::min(3, 1 << c.bits));
        }
        const IconImage image =
            decodeOk(iconFile({{3, 2, c.bits, bitmap(3, 2, c.bits, c.rows, mask, usedPalette)}}));
        ASSERT_EQ(image.width, 3);
        const Bytes red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255};
        EXPECT_EQ(pixelAt(image, 0, 0), red);
        EXPECT_EQ(pixelAt(image, 1, 0)[3], 0);  // masked out
        if (c.bits != 1) {
            EXPECT_EQ(pixelAt(image, 2, 0), blue);
            EXPECT_EQ(pixelAt(image, 0, 1), green);
        } else {
            EXPECT_EQ(pixelAt(image, 0, 1), green);
            EXPECT_EQ(pixelAt(image, 1, 1), red);
        }
    }
}

TEST(IcoDirectory, PicksTheEntryBestSuitedToTheSizeAsked) {
    const struct {
        std::vector<Picture> pictures;
        int size;
        std::uint8_t marker;
    } cases[] = {
        {{solid(16, 32, 1), solid(32, 32, 2), solid(48, 32, 3)}, 32, 2},
        {{solid(16, 32, 1), solid(32, 32, 2), solid(48, 32, 3)}, 16, 1},
        {{solid(16, 32, 1), solid(48, 32, 3), solid(32, 32, 2)}, 24, 2},  // nearest larger
        {{solid(16, 32, 1), solid(24, 32, 2)}, 32, 2},                    // else the largest
        {{solid(32, 8, 1), solid(32, 32, 2), solid(32, 4, 3)}, 32, 2},    // most colours
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.size) + ", wanted marker " +
                     std::to_string(c.marker));
        const IconImage image = decodeOk(iconFile(c.pictures), c.size);
        ASSERT_FALSE(image.rgba.empty());
        EXPECT_EQ(image.rgba[2], c.marker);  // the marker sits in the blue byte
    }
}

// A PNG made by hand so that colour types, depths and filters the writer never
// produces are covered. Rows are raw samples; each row gets the filter given.
Bytes chunk(const std::string& type, const Bytes& body) {
    Bytes c;
    putBe32(c, body.size());
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), body.begin(), body.end());
    c.insert(c.end(), typed.begin(), typed.end());
    putBe32(c, crc32(0, typed.data(), typed.size()));
    return c;
}

Bytes filtered(const std::vector<Bytes>& rows, std::size_t pixelBytes) {
    Bytes out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const int filter = y % 5;
        out.push_back(filter);
        for (std::size_t i = 0; i < rows[y].size(); ++i) {
            const int a = i >= pixelBytes ? rows[y][i - pixelBytes] : 0;
            const int b = y > 0 ? rows[y - 1][i] : 0;
            const int c = y > 0 && i >= pixelBytes ? rows[y - 1][i - pixelBytes] : 0;
            const int p = a + b - c;
            const int predictor[] = {
                0, a, b, (a + b) / 2,
                std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c)
                    ? a
                    : (std::abs(p - b) <= std::abs(p - c) ? b : c)};
            out.push_back((rows[y][i] - predictor[filter]) & 0xFF);
        }
    }
    return out;
}

Bytes pngFile(int width, int height, int depth, int colourType, const std::vector<Bytes>& rows,
              std::size_t pixelBytes, const std::vector<Bytes>& extraChunks = {},
              int interlace = 0) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, width);
    putBe32(header, height);
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                   static_cast<std::uint8_t>(interlace)});
    const Bytes ihdr = chunk("IHDR", header);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    for (const Bytes& extra : extraChunks) {
        png.insert(png.end(), extra.begin(), extra.end());
    }
    const Bytes raw = filtered(rows, pixelBytes);
    uLongf size = compressBound(raw.size());
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), raw.size());
    packed.resize(size);
    const Bytes idat = chunk("IDAT", packed), iend = chunk("IEND", {});
    png.insert(png.end(), idat.begin(), idat.end());
    png.insert(png.end(), iend.begin(), iend.end());
    return png;
}

TEST(IcoPng, EntriesFromTheWriterDecodeToTheSamePixels) {
    std::vector<std::uint8_t> rgba(5 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i * 37);
    }
    const IconImage image = decodeOk(iconFile({{5, 3, 32, encodePng(5, 3, rgba.data())}}));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.rgba, rgba);
}

TEST(IcoPng, ColourTypesDepthsAndFiltersExpandToRgba) {
    const Bytes plte = chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9});
    const struct {
        const char* name;
        Bytes png;
        Bytes topLeft, bottomRight;
    } cases[] = {
        {"palette, 2 bit, tRNS",
         pngFile(3, 5, 2, 3, {{0x1B}, {0xE4}, {0x1B}, {0xE4}, {0x24}}, 1,
                 {plte, chunk("tRNS", {255, 128})}),
         {255, 0, 0, 255},
         {0, 255, 0, 128}},
        {"grey, 16 bit",
         pngFile(2, 5, 16, 0, std::vector<Bytes>(5, {0x12, 0x34, 0xAB, 0xCD}), 2),
         {0x12, 0x12, 0x12, 255},
         {0xAB, 0xAB, 0xAB, 255}},
        {"grey, 1 bit",
         pngFile(2, 5, 1, 0, std::vector<Bytes>(5, {0x40}), 1),
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {"grey and alpha, 8 bit",
         pngFile(2, 5, 8, 4, std::vector<Bytes>(5, {10, 20, 30, 40}), 2),
         {10, 10, 10, 20},
         {30, 30, 30, 40}},
        {"colour, 8 bit, keyed transparent",
         pngFile(2, 5, 8, 2, std::vector<Bytes>(5, {1, 2, 3, 4, 5, 6}), 3,
                 {chunk("tRNS", {0, 4, 0, 5, 0, 6})}),
         {1, 2, 3, 255},
         {4, 5, 6, 0}},
        {"colour and alpha, 8 bit, varied rows",
         pngFile(2, 5, 8, 6,
                 {{1, 2, 3, 4, 200, 201, 202, 203},
                  {9, 8, 7, 6, 5, 4, 3, 2},
                  {250, 251, 252, 253, 1, 1, 1, 1},
                  {0, 128, 255, 64, 77, 88, 99, 111},
                  {3, 3, 3, 3, 240, 230, 220, 210}},
                 4),
         {1, 2, 3, 4},
         {240, 230, 220, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconImage image;
        std::string error;
        ASSERT_TRUE(decodeIcon(iconFile({{0, 0, 32, c.png}}), 32, image, error)) << error;
        EXPECT_EQ(pixelAt(image, 0, 0), c.topLeft);
        EXPECT_EQ(pixelAt(image, image.width - 1, image.height - 1), c.bottomRight);
    }
}

TEST(IcoPng, AnIndexPastAShortPaletteReadsBlack) {
    const Bytes pastPalette = pngFile(2, 2, 8, 3, {{0, 5}, {0, 0}}, 1, {chunk("PLTE", {1, 2, 3})});
    const IconImage image = decodeOk(iconFile({{2, 2, 8, pastPalette}}));
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{1, 2, 3, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Bytes{0, 0, 0, 255}));
}

TEST(IcoErrors, BrokenFilesAreRefusedWithTheirReason) {
    const Bytes good = iconFile({solid(4, 32, 1)});
    Bytes wrongType = good;
    wrongType[2] = 2;
    Bytes noPictures = {0, 0, 1, 0, 0, 0};
    Bytes outside = good;
    outside[6 + 12] = 0xF0;  // offset far past the end
    Bytes shortBitmap = good;
    shortBitmap.resize(shortBitmap.size() - 1);
    shortBitmap[6 + 8] -= 1;  // the entry's size follows so only the bitmap is short
    Bytes sixteenBit = good;
    sixteenBit[22 + 14] = 16;
    Bytes compressed = good;
    compressed[22 + 16] = 1;
    Bytes png = pngFile(2, 2, 8, 0, {{1, 2}, {3, 4}}, 1);
    Bytes badCrc = png;
    badCrc[8 + 8 + 2] ^= 1;
    Bytes truncatedPng = png;
    truncatedPng.resize(truncatedPng.size() - 14);
    const Bytes interlaced = pngFile(2, 2, 8, 0, {{1, 2}, {3, 4}}, 1, {}, 1);
    Bytes badDepth = pngFile(2, 2, 8, 0, {{1, 2}, {3, 4}}, 1);
    badDepth[8 + 8 + 8] = 3;
    const Bytes noPalette = pngFile(2, 2, 8, 3, {{0, 0}, {0, 0}}, 1);

    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short"},
        {"cursor, not icon", wrongType, "not an icon"},
        {"no pictures", noPictures, "no pictures"},
        {"directory cut", Bytes(good.begin(), good.begin() + 12), "truncated"},
        {"entry outside", outside, "outside the file"},
        {"bitmap cut", shortBitmap, "bitmap data is truncated"},
        {"16-bit bitmap", sixteenBit, "depth 16"},
        {"compressed bitmap", compressed, "compressed"},
        {"png checksum", iconFile({{2, 2, 8, badCrc}}), "checksum"},
        {"png cut", iconFile({{2, 2, 8, truncatedPng}}), "PNG"},
        {"png interlaced without interlaced rows", iconFile({{2, 2, 8, interlaced}}), "PNG"},
        {"png depth", iconFile({{2, 2, 8, badDepth}}), "checksum"},
        {"png without palette", iconFile({{2, 2, 8, noPalette}}), "without a palette"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconImage image;
        std::string error;
        EXPECT_FALSE(decodeIcon(c.file, 32, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(image.rgba.empty());
    }
}

}  // namespace
