#include "formats/dds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a DDS file in memory: the fixed header followed by the given pixel bytes.
struct DdsFile {
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    std::uint32_t flags = 0x1007;
    std::uint32_t mipCount = 0;
    std::uint32_t depth = 0;
    std::uint32_t pixelFlags = 0x40;
    std::uint32_t fourCC = 0;
    std::uint32_t bits = 32;
    std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    std::uint32_t caps2 = 0;
    std::vector<std::uint8_t> pixels;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(128, 0);
        auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
        std::memcpy(out.data(), "DDS ", 4);
        put(4, 124);
        put(8, flags | (mipCount ? 0x20000 : 0) | (depth ? 0x800000 : 0));
        put(12, height);
        put(16, width);
        put(24, depth);
        put(28, mipCount);
        put(76, 32);
        put(80, pixelFlags);
        put(84, fourCC);
        put(88, bits);
        for (int i = 0; i < 4; ++i) {
            put(92 + 4 * i, masks[i]);
        }
        put(108, 0x1000);
        put(112, caps2);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

constexpr std::uint32_t code(const char* c) {
    return std::uint32_t(std::uint8_t(c[0])) | std::uint32_t(std::uint8_t(c[1])) << 8 |
           std::uint32_t(std::uint8_t(c[2])) << 16 | std::uint32_t(std::uint8_t(c[3])) << 24;
}

bool read(const DdsFile& file, DdsImage& image, std::string& error) {
    const std::vector<std::uint8_t> data = file.bytes();
    return readDds(data.data(), data.size(), image, error);
}

using Pixel = std::array<int, 4>;

Pixel pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct PlainCase {
    const char* name;
    DdsFormat format;
    std::uint32_t pixelFlags;
    std::uint32_t bits;
    std::uint32_t masks[4];
    std::vector<std::uint8_t> firstPixel;  // little-endian bytes of pixel (0, 0)
    Pixel expected;
};

class DdsPlainFormat : public testing::TestWithParam<PlainCase> {};

TEST_P(DdsPlainFormat, IdentifiesAndDecodesTheFirstPixel) {
    const PlainCase& c = GetParam();
    DdsFile file;
    file.pixelFlags = c.pixelFlags;
    file.bits = c.bits;
    std::memcpy(file.masks, c.masks, sizeof file.masks);
    // Pixel (0, 0) carries the case's value, the other three are zero.
    file.pixels = c.firstPixel;
    file.pixels.resize(4 * c.bits / 8, 0);

    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    EXPECT_EQ(image.format, c.format);
    ASSERT_EQ(image.levels.size(), 1u);
    const std::vector<std::uint8_t> rgba = decodeDdsLevel(image.format, image.levels[0]);
    ASSERT_EQ(rgba.size(), 16u);
    const Pixel first = pixelAt(rgba, 2, 0, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(first[i], c.expected[i], 1) << "channel " << i;
    }
    // A zero pixel keeps the layout's idea of missing alpha.
    EXPECT_EQ(pixelAt(rgba, 2, 1, 1)[3], c.masks[3] ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DdsPlainFormat,
    testing::Values(
        PlainCase{"A8R8G8B8",
                  DdsFormat::A8R8G8B8,
                  0x41,
                  32,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                  {0x30, 0x20, 0x10, 0x80},
                  {0x10, 0x20, 0x30, 0x80}},
        PlainCase{"X8R8G8B8",
                  DdsFormat::X8R8G8B8,
                  0x40,
                  32,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
                  {0x30, 0x20, 0x10, 0x00},
                  {0x10, 0x20, 0x30, 255}},
        PlainCase{"R8G8B8",
                  DdsFormat::R8G8B8,
                  0x40,
                  24,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
                  {0x03, 0x02, 0x01},
                  {1, 2, 3, 255}},
        // Pure red 0xF800, stored low byte first.
        PlainCase{"R5G6B5",
                  DdsFormat::R5G6B5,
                  0x40,
                  16,
                  {0xF800, 0x07E0, 0x001F, 0},
                  {0x00, 0xF8},
                  {255, 0, 0, 255}},
        // Alpha set, green at full: 0x83E0.
        PlainCase{"A1R5G5B5",
                  DdsFormat::A1R5G5B5,
                  0x41,
                  16,
                  {0x7C00, 0x03E0, 0x001F, 0x8000},
                  {0xE0, 0x83},
                  {0, 255, 0, 255}},
        // Alpha 8/15, blue 15/15: 0x800F.
        PlainCase{"A4R4G4B4",
                  DdsFormat::A4R4G4B4,
                  0x41,
                  16,
                  {0x0F00, 0x00F0, 0x000F, 0xF000},
                  {0x0F, 0x80},
                  {0, 0, 255, 136}},
        PlainCase{"L8", DdsFormat::L8, 0x20000, 8, {0xFF, 0, 0, 0}, {0x64}, {100, 100, 100, 255}},
        PlainCase{"A8", DdsFormat::A8, 0x2, 8, {0, 0, 0, 0xFF}, {0x64}, {0, 0, 0, 100}}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// One 4x4 block of each compression, every texel on index 1 except texel 0 on index 0.
struct BlockCase {
    const char* name;
    std::vector<std::uint8_t> block;
    Pixel texel0;
    Pixel texel1;
};

class DdsCompressedFormat : public testing::TestWithParam<BlockCase> {};

TEST_P(DdsCompressedFormat, DecodesEndpointsAndAlpha) {
    const BlockCase& c = GetParam();
    DdsFile file;
    file.width = 4;
    file.height = 4;
    file.pixelFlags = 0x4;
    file.fourCC = code(c.name);
    file.pixels = c.block;

    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    EXPECT_TRUE(isBlockCompressed(image.format));
    const std::vector<std::uint8_t> rgba = decodeDdsLevel(image.format, image.levels[0]);
    EXPECT_EQ(pixelAt(rgba, 4, 0, 0), c.texel0);
    EXPECT_EQ(pixelAt(rgba, 4, 3, 3), c.texel1);
}

// Colour endpoints: red 0xF800 and blue 0x001F; indices 0b..0101 01 00 put texel 0 on
// endpoint 0 and the rest on endpoint 1 (or on transparent black in DXT1's three-colour
// mode, reached by swapping the endpoints).
const std::vector<std::uint8_t> colourRedBlue = {0x00, 0xF8, 0x1F, 0x00, 0x54, 0x55, 0x55, 0x55};
const std::vector<std::uint8_t> colourBlueRedMode3 = {0x1F, 0x00, 0x00, 0xF8,
                                                      0xFC, 0xFF, 0xFF, 0xFF};

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DdsCompressedFormat,
    testing::Values(BlockCase{"DXT1", colourRedBlue, {255, 0, 0, 255}, {0, 0, 255, 255}},
                    // Index 3 in the three-colour mode is transparent black.
                    BlockCase{"DXT1", colourBlueRedMode3, {0, 0, 255, 255}, {0, 0, 0, 0}},
                    // Explicit alpha: texel 0 nibble 0x3, the last texel nibble 0xF.
                    BlockCase{"DXT3",
                              concat({0x03, 0, 0, 0, 0, 0, 0, 0xF0}, colourRedBlue),
                              {255, 0, 0, 51},
                              {0, 0, 255, 255}},
                    // Interpolated alpha 200 and 100; texel 0 index 0, the last texel index 1.
                    BlockCase{"DXT5",
                              concat({200, 100, 0, 0, 0, 0, 0, 0x20}, colourRedBlue),
                              {255, 0, 0, 200},
                              {0, 0, 255, 100}}),
    [](const testing::TestParamInfo<BlockCase>& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(DdsReader, ReadsTheWholeMipChainOfANonSquareImage) {
    DdsFile file;
    file.width = 8;
    file.height = 2;
    file.mipCount = 4;  // 8x2, 4x1, 2x1, 1x1
    file.pixels.assign((16 + 4 + 2 + 1) * 4, 0x11);
    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    ASSERT_EQ(image.levels.size(), 4u);
    const int sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.levels[i].width, sizes[i][0]);
        EXPECT_EQ(image.levels[i].height, sizes[i][1]);
        EXPECT_EQ(image.levels[i].bytes.size(), std::size_t(sizes[i][0] * sizes[i][1] * 4));
    }
}

TEST(DdsReader, CompressedLevelsBelowABlockStillTakeAWholeBlock) {
    DdsFile file;
    file.width = 4;
    file.height = 4;
    file.mipCount = 3;  // 4x4, 2x2, 1x1: one block each
    file.pixelFlags = 0x4;
    file.fourCC = code("DXT5");
    file.pixels.assign(3 * 16, 0);
    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_EQ(image.levels[2].bytes.size(), 16u);
    EXPECT_EQ(decodeDdsLevel(image.format, image.levels[2]).size(), 4u);
}

struct RefusalCase {
    const char* name;
    void (*spoil)(DdsFile&, std::vector<std::uint8_t>&);
    const char* reasonPart;
};

class DdsRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(DdsRefusal, RefusesWithAReason) {
    DdsFile file;
    file.pixels.assign(16, 0);
    std::vector<std::uint8_t> data;
    GetParam().spoil(file, data);
    if (data.empty()) {
        data = file.bytes();
    }
    DdsImage image;
    image.width = 77;
    std::string error;
    EXPECT_FALSE(readDds(data.data(), data.size(), image, error));
    EXPECT_NE(error.find(GetParam().reasonPart), std::string::npos) << error;
    EXPECT_EQ(image.width, 77) << "a refused file leaves the output alone";
}

INSTANTIATE_TEST_SUITE_P(Files, DdsRefusal,
                         testing::Values(RefusalCase{"OneByte",
                                                     [](DdsFile&, std::vector<std::uint8_t>& d) {
                                                         d = {0x44};
                                                     },
                                                     "not a DDS"},
                                         RefusalCase{"BadMagic",
                                                     [](DdsFile& f, std::vector<std::uint8_t>& d) {
                                                         d = f.bytes();
                                                         d[0] = 'X';
                                                     },
                                                     "not a DDS"},
                                         RefusalCase{"TruncatedHeader",
                                                     [](DdsFile& f, std::vector<std::uint8_t>& d) {
                                                         d = f.bytes();
                                                         d.resize(60);
                                                     },
                                                     "truncated header"},
                                         RefusalCase{"BadHeaderSize",
                                                     [](DdsFile& f, std::vector<std::uint8_t>& d) {
                                                         d = f.bytes();
                                                         d[4] = 100;
                                                     },
                                                     "header size"},
                                         RefusalCase{"CubeMap",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.caps2 = 0xFE00;
                                                     },
                                                     "cube"},
                                         RefusalCase{"VolumeFlag",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.caps2 = 0x200000;
                                                     },
                                                     "volume"},
                                         RefusalCase{"VolumeDepth",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.depth = 4;
                                                     },
                                                     "volume"},
                                         RefusalCase{"ZeroWidth",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.width = 0;
                                                     },
                                                     "bad size"},
                                         RefusalCase{"HugeHeight",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.height = 0x80000000u;
                                                     },
                                                     "bad size"},
                                         RefusalCase{"UnknownCompression",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("ATI2");
                                                     },
                                                     "unsupported compression"},
                                         RefusalCase{"UnknownMasks",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.masks[0] = 0xFF;
                                                     },
                                                     "unsupported pixel format"},
                                         RefusalCase{"TruncatedPixels",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixels.resize(15);
                                                     },
                                                     "truncated at mip level 0"},
                                         RefusalCase{"TruncatedMipLevel",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.mipCount = 2;
                                                     },
                                                     "truncated at mip level 1"},
                                         RefusalCase{"MipChainTooLong",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.mipCount =
                                                             3;  // a 2x2 image has two levels
                                                         f.pixels.resize(64);
                                                     },
                                                     "exceeds the chain"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DdsDecode, ShortLevelBytesGiveNoImage) {
    DdsLevel level;
    level.width = 4;
    level.height = 4;
    level.bytes.assign(7, 0);
    EXPECT_TRUE(decodeDdsLevel(DdsFormat::Dxt1, level).empty());
    EXPECT_TRUE(decodeDdsLevel(DdsFormat::A8R8G8B8, level).empty());
}

}  // namespace
