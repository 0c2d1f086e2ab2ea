#include "formats/dds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "formats/dds_layouts.h"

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
    // The DX10 extension, written when fourCC is "DX10".
    std::uint32_t dx10[4] = {0, 3, 0, 1};  // format, dimension (2D), flags, array size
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
        if (fourCC == 0x30315844) {
            out.resize(148, 0);
            for (int i = 0; i < 4; ++i) {
                put(128 + 4 * i, dx10[i]);
            }
        }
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
using Texel = std::array<float, 4>;

Pixel pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

template <typename T>
std::vector<std::uint8_t> bytesOf(std::initializer_list<T> values) {
    std::vector<std::uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

// A layout described by masks (fourCC 0) or by its number in the fourCC field.
struct PlainCase {
    const char* name;
    DdsFormat format;
    std::uint32_t pixelFlags;
    std::uint32_t fourCC;
    std::uint32_t bits;
    std::uint32_t masks[4];
    std::vector<std::uint8_t> firstPixel;  // the stored bytes of pixel (0, 0)
    Texel expected;
    float zeroAlpha;  // what an all-zero pixel gives as alpha
};

class DdsPlainFormat : public testing::TestWithParam<PlainCase> {};

TEST_P(DdsPlainFormat, IdentifiesAndDecodesTheFirstPixel) {
    const PlainCase& c = GetParam();
    DdsFile file;
    file.pixelFlags = c.pixelFlags;
    file.fourCC = c.fourCC;
    file.bits = c.bits;
    std::memcpy(file.masks, c.masks, sizeof file.masks);
    // Pixel (0, 0) carries the case's value, the other three are zero.
    file.pixels = c.firstPixel;
    file.pixels.resize(4 * c.firstPixel.size(), 0);

    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    EXPECT_EQ(image.format, c.format);
    EXPECT_STREQ(ddsFormatName(image.format), c.name);
    ASSERT_EQ(image.levels.size(), 1u);
    const std::vector<float> texels = decodeDdsLevelFloat(image.format, image.levels[0]);
    ASSERT_EQ(texels.size(), 16u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(texels[i], c.expected[i], 0.002) << "channel " << i;
    }
    EXPECT_NEAR(texels[15], c.zeroAlpha, 0.002);
    // The 8-bit decoding gives the same picture, clamped, to the nearest step.
    const std::vector<std::uint8_t> rgba = decodeDdsLevel(image.format, image.levels[0]);
    ASSERT_EQ(rgba.size(), 16u);
    const Pixel first = pixelAt(rgba, 2, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const float clamped = std::clamp(c.expected[i], 0.0f, 1.0f);
        EXPECT_NEAR(first[i], clamped * 255, 1) << "channel " << i;
    }
}

constexpr std::uint32_t rgb = 0x40;
constexpr std::uint32_t rgba = 0x41;
constexpr std::uint32_t byCode = 0x4;

INSTANTIATE_TEST_SUITE_P(
    Formats, DdsPlainFormat,
    testing::Values(
        PlainCase{"A8R8G8B8",
                  DdsFormat::A8R8G8B8,
                  rgba,
                  0,
                  32,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                  {0x30, 0x20, 0x10, 0x80},
                  {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 0x80 / 255.f},
                  0},
        PlainCase{"X8R8G8B8",
                  DdsFormat::X8R8G8B8,
                  rgb,
                  0,
                  32,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
                  {0x30, 0x20, 0x10, 0x00},
                  {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1},
                  1},
        PlainCase{"A8B8G8R8",
                  DdsFormat::A8B8G8R8,
                  rgba,
                  0,
                  32,
                  {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                  {0x10, 0x20, 0x30, 0x80},
                  {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 0x80 / 255.f},
                  0},
        PlainCase{"X8B8G8R8",
                  DdsFormat::X8B8G8R8,
                  rgb,
                  0,
                  32,
                  {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
                  {0x10, 0x20, 0x30, 0x99},
                  {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1},
                  1},
        PlainCase{"R8G8B8",
                  DdsFormat::R8G8B8,
                  rgb,
                  0,
                  24,
                  {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
                  {0x03, 0x02, 0x01},
                  {1 / 255.f, 2 / 255.f, 3 / 255.f, 1},
                  1},
        // Pure red 0xF800, stored low byte first.
        PlainCase{"R5G6B5",
                  DdsFormat::R5G6B5,
                  rgb,
                  0,
                  16,
                  {0xF800, 0x07E0, 0x001F, 0},
                  {0x00, 0xF8},
                  {1, 0, 0, 1},
                  1},
        // Green at full and the unused top bit set: 0x83E0.
        PlainCase{"X1R5G5B5",
                  DdsFormat::X1R5G5B5,
                  rgb,
                  0,
                  16,
                  {0x7C00, 0x03E0, 0x001F, 0},
                  {0xE0, 0x83},
                  {0, 1, 0, 1},
                  1},
        PlainCase{"A1R5G5B5",
                  DdsFormat::A1R5G5B5,
                  rgba,
                  0,
                  16,
                  {0x7C00, 0x03E0, 0x001F, 0x8000},
                  {0xE0, 0x83},
                  {0, 1, 0, 1},
                  0},
        // Alpha 8/15, blue 15/15: 0x800F.
        PlainCase{"A4R4G4B4",
                  DdsFormat::A4R4G4B4,
                  rgba,
                  0,
                  16,
                  {0x0F00, 0x00F0, 0x000F, 0xF000},
                  {0x0F, 0x80},
                  {0, 0, 1, 8 / 15.f},
                  0},
        PlainCase{"X4R4G4B4",
                  DdsFormat::X4R4G4B4,
                  rgb,
                  0,
                  16,
                  {0x0F00, 0x00F0, 0x000F, 0},
                  {0x0F, 0x80},
                  {0, 0, 1, 1},
                  1},
        // Red 7/7, green 0, blue 3/3: 0xE3.
        PlainCase{
            "R3G3B2", DdsFormat::R3G3B2, rgb, 0, 8, {0xE0, 0x1C, 0x03, 0}, {0xE3}, {1, 0, 1, 1}, 1},
        // Alpha 0x40, green 7/7: 0x401C.
        PlainCase{"A8R3G3B2",
                  DdsFormat::A8R3G3B2,
                  rgba,
                  0,
                  16,
                  {0xE0, 0x1C, 0x03, 0xFF00},
                  {0x1C, 0x40},
                  {0, 1, 0, 0x40 / 255.f},
                  0},
        // Alpha 1/3, red 1023/1023, green 512/1023: 0x7FF80000.
        PlainCase{"A2R10G10B10",
                  DdsFormat::A2R10G10B10,
                  rgba,
                  0,
                  32,
                  {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
                  {0x00, 0x00, 0xF8, 0x7F},
                  {1, 512 / 1023.f, 0, 1 / 3.f},
                  0},
        // Alpha 3/3, blue 256/1023, red 1023/1023: 0xD00003FF.
        PlainCase{"A2B10G10R10",
                  DdsFormat::A2B10G10R10,
                  rgba,
                  0,
                  32,
                  {0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000},
                  {0xFF, 0x03, 0x00, 0xD0},
                  {1, 0, 256 / 1023.f, 1},
                  0},
        // Red 0x8000, green 0xFFFF; the missing blue reads as 1.
        PlainCase{"G16R16",
                  DdsFormat::G16R16,
                  rgb,
                  0,
                  32,
                  {0x0000FFFF, 0xFFFF0000, 0, 0},
                  {0x00, 0x80, 0xFF, 0xFF},
                  {0x8000 / 65535.f, 1, 1, 1},
                  1},
        PlainCase{"A16B16G16R16",
                  DdsFormat::A16B16G16R16,
                  byCode,
                  36,
                  0,
                  {},
                  bytesOf<std::uint16_t>({0xFFFF, 0, 0x8000, 0x4000}),
                  {1, 0, 0x8000 / 65535.f, 0x4000 / 65535.f},
                  0},
        PlainCase{"L8",
                  DdsFormat::L8,
                  0x20000,
                  0,
                  8,
                  {0xFF, 0, 0, 0},
                  {0x64},
                  {100 / 255.f, 100 / 255.f, 100 / 255.f, 1},
                  1},
        PlainCase{"L16",
                  DdsFormat::L16,
                  0x20000,
                  0,
                  16,
                  {0xFFFF, 0, 0, 0},
                  {0x00, 0x40},
                  {0x4000 / 65535.f, 0x4000 / 65535.f, 0x4000 / 65535.f, 1},
                  1},
        PlainCase{"A8L8",
                  DdsFormat::A8L8,
                  0x20001,
                  0,
                  16,
                  {0xFF, 0, 0, 0xFF00},
                  {0x64, 0x80},
                  {100 / 255.f, 100 / 255.f, 100 / 255.f, 0x80 / 255.f},
                  0},
        // Alpha 5/15, luminance 10/15: 0x5A.
        PlainCase{"A4L4",
                  DdsFormat::A4L4,
                  0x20001,
                  0,
                  8,
                  {0x0F, 0, 0, 0xF0},
                  {0x5A},
                  {10 / 15.f, 10 / 15.f, 10 / 15.f, 5 / 15.f},
                  0},
        PlainCase{
            "A8", DdsFormat::A8, 0x2, 0, 8, {0, 0, 0, 0xFF}, {0x64}, {0, 0, 0, 100 / 255.f}, 0},
        // Missing channels of the float layouts read as 1.
        PlainCase{"R16F",
                  DdsFormat::R16F,
                  byCode,
                  111,
                  0,
                  {},
                  bytesOf<std::uint16_t>({0x3800}),
                  {0.5f, 1, 1, 1},
                  1},
        PlainCase{"G16R16F",
                  DdsFormat::G16R16F,
                  byCode,
                  112,
                  0,
                  {},
                  bytesOf<std::uint16_t>({0x3C00, 0xC000}),
                  {1, -2, 1, 1},
                  1},
        PlainCase{"A16B16G16R16F",
                  DdsFormat::A16B16G16R16F,
                  byCode,
                  113,
                  0,
                  {},
                  bytesOf<std::uint16_t>({0x3400, 0x3800, 0x3A00, 0x3C00}),
                  {0.25f, 0.5f, 0.75f, 1},
                  0},
        PlainCase{"R32F",
                  DdsFormat::R32F,
                  byCode,
                  114,
                  0,
                  {},
                  bytesOf<float>({0.75f}),
                  {0.75f, 1, 1, 1},
                  1},
        PlainCase{"G32R32F",
                  DdsFormat::G32R32F,
                  byCode,
                  115,
                  0,
                  {},
                  bytesOf<float>({2, 0.125f}),
                  {2, 0.125f, 1, 1},
                  1},
        PlainCase{"A32B32G32R32F",
                  DdsFormat::A32B32G32R32F,
                  byCode,
                  116,
                  0,
                  {},
                  bytesOf<float>({0.1f, 0.2f, 0.3f, 0.4f}),
                  {0.1f, 0.2f, 0.3f, 0.4f},
                  0}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST(DdsReader, PrecisionBeyondEightBitsAsksForFloatsOnTheDevice) {
    const struct {
        DdsFormat format;
        DdsTexels texels;
    } cases[] = {
        {DdsFormat::A8R8G8B8, DdsTexels::Rgba8},         {DdsFormat::Dxt4, DdsTexels::Rgba8},
        {DdsFormat::A2R10G10B10, DdsTexels::RgbaHalf},   {DdsFormat::L16, DdsTexels::RgbaHalf},
        {DdsFormat::A16B16G16R16F, DdsTexels::RgbaHalf}, {DdsFormat::R32F, DdsTexels::RgbaFloat}};
    for (const auto& c : cases) {
        EXPECT_EQ(ddsTexels(c.format), c.texels) << ddsFormatName(c.format);
    }
}

TEST(DdsReader, TheDx10HeaderNamesTheSameLayoutsAndItsPixelsFollowIt) {
    DdsFile file;
    file.pixelFlags = byCode;
    file.fourCC = code("DX10");
    file.dx10[0] = 28;  // 8-bit red, green, blue, alpha
    file.pixels = {0x10, 0x20, 0x30, 0x80};
    file.pixels.resize(16, 0);
    DdsImage image;
    std::string error;
    ASSERT_TRUE(read(file, image, error)) << error;
    EXPECT_EQ(image.format, DdsFormat::A8B8G8R8);
    EXPECT_EQ(pixelAt(decodeDdsLevel(image.format, image.levels[0]), 2, 0, 0),
              (Pixel{0x10, 0x20, 0x30, 0x80}));

    const struct {
        std::uint32_t dxgi;
        DdsFormat format;
    } equivalents[] = {{2, DdsFormat::A32B32G32R32F}, {10, DdsFormat::A16B16G16R16F},
                       {11, DdsFormat::A16B16G16R16}, {16, DdsFormat::G32R32F},
                       {24, DdsFormat::A2B10G10R10},  {34, DdsFormat::G16R16F},
                       {35, DdsFormat::G16R16},       {41, DdsFormat::R32F},
                       {54, DdsFormat::R16F},         {56, DdsFormat::L16},
                       {65, DdsFormat::A8},           {71, DdsFormat::Dxt1},
                       {74, DdsFormat::Dxt3},         {77, DdsFormat::Dxt5},
                       {85, DdsFormat::R5G6B5},       {86, DdsFormat::A1R5G5B5},
                       {87, DdsFormat::A8R8G8B8},     {88, DdsFormat::X8R8G8B8},
                       {115, DdsFormat::A4R4G4B4}};
    for (const auto& e : equivalents) {
        file.dx10[0] = e.dxgi;
        file.pixels.assign(2 * 2 * 16, 0);
        ASSERT_TRUE(read(file, image, error)) << e.dxgi << ": " << error;
        EXPECT_EQ(image.format, e.format) << e.dxgi;
    }
}

// One 4x4 block of each compression and the first and last texels it gives;
// most blocks put texel 0 on index 0 and every other texel on index 1.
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
// Both endpoints red: equal colours also select the three-colour mode.
const std::vector<std::uint8_t> colourRedRedMode3 = {0x00, 0xF8, 0x00, 0xF8,
                                                     0xFC, 0xFF, 0xFF, 0xFF};

const std::vector<std::uint8_t> colourHalfRedBlue = {0x00, 0x78, 0x1F, 0x00,
                                                     0x54, 0x55, 0x55, 0x55};

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DdsCompressedFormat,
    testing::Values(BlockCase{"DXT1", colourRedBlue, {255, 0, 0, 255}, {0, 0, 255, 255}},
                    // Index 3 in the three-colour mode is transparent black.
                    BlockCase{"DXT1", colourBlueRedMode3, {0, 0, 255, 255}, {0, 0, 0, 0}},
                    BlockCase{"DXT1", colourRedRedMode3, {255, 0, 0, 255}, {0, 0, 0, 0}},
                    // Explicit alpha: texel 0 nibble 0x3, the last texel nibble 0xF.
                    BlockCase{"DXT3",
                              concat({0x03, 0, 0, 0, 0, 0, 0, 0xF0}, colourRedBlue),
                              {255, 0, 0, 51},
                              {0, 0, 255, 255}},
                    // Interpolated alpha 200 and 100; texel 0 index 0, the last texel index 1.
                    BlockCase{"DXT5",
                              concat({200, 100, 0, 0, 0, 0, 0, 0x20}, colourRedBlue),
                              {255, 0, 0, 200},
                              {0, 0, 255, 100}},
                    // Equal alpha endpoints choose the six-step mode, in which index 6
                    // (texel 0) is fully transparent and index 7 (the last texel) opaque.
                    BlockCase{"DXT5",
                              concat({128, 128, 0x06, 0, 0, 0, 0, 0xE0}, colourRedBlue),
                              {255, 0, 0, 0},
                              {0, 0, 255, 255}},
                    // Premultiplied: half red (123) under alpha 136 is red 231 alone; under
                    // alpha 0 no colour is left.
                    BlockCase{"DXT2",
                              concat({0x08, 0, 0, 0, 0, 0, 0, 0}, colourHalfRedBlue),
                              {231, 0, 0, 136},
                              {0, 0, 0, 0}},
                    // Every texel under alpha 128: blue 255 divided out stays at 255.
                    BlockCase{"DXT4",
                              concat({128, 128, 0, 0, 0, 0, 0, 0}, colourHalfRedBlue),
                              {245, 0, 0, 128},
                              {0, 0, 255, 128}}),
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
                                         RefusalCase{"NumberedCompression",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = 117;
                                                     },
                                                     "unsupported compression 117"},
                                         RefusalCase{"BumpLayout",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x80000;
                                                         f.bits = 16;
                                                     },
                                                     "signed bump-map layout of 16 bits"},
                                         RefusalCase{"PaletteLayout",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x20;
                                                         f.bits = 8;
                                                     },
                                                     "palette layout of 8 bits"},
                                         RefusalCase{"Dx10UnknownFormat",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         f.dx10[0] = 98;
                                                     },
                                                     "DX10 format 98"},
                                         RefusalCase{"Dx10Cube",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         f.dx10[0] = 28;
                                                         f.dx10[2] = 0x4;
                                                     },
                                                     "cube"},
                                         RefusalCase{"Dx10Array",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         f.dx10[0] = 28;
                                                         f.dx10[3] = 6;
                                                     },
                                                     "arrays"},
                                         RefusalCase{"Dx10TwoSlices",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         f.dx10[0] = 28;
                                                         f.dx10[3] = 2;
                                                         f.pixels.resize(32, 0);
                                                     },
                                                     "arrays"},
                                         RefusalCase{"Dx10Volume",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         f.dx10[0] = 28;
                                                         f.dx10[1] = 4;
                                                     },
                                                     "dimension 4 is not a 2D texture"},
                                         RefusalCase{"Dx10Truncated",
                                                     [](DdsFile& f, std::vector<std::uint8_t>& d) {
                                                         f.pixelFlags = 0x4;
                                                         f.fourCC = code("DX10");
                                                         d = f.bytes();
                                                         d.resize(140);
                                                     },
                                                     "truncated DX10 header"},
                                         RefusalCase{"TooManyPixels",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.width = 8192;
                                                         f.height = 4096;
                                                     },
                                                     "bad size 8192x4096"},
                                         RefusalCase{"UnknownMasks",
                                                     [](DdsFile& f, std::vector<std::uint8_t>&) {
                                                         f.masks[0] = 0xFF;
                                                     },
                                                     "32-bit RGB with masks 0x000000FF 0x0000FF00 "
                                                     "0x000000FF 0x00000000"},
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

// Half floats past the largest finite value are infinities and NaNs, which the
// float decoding keeps; the 8-bit one clamps infinity and puts NaN at 0.
TEST(DdsDecode, HalfFloatInfinityAndNaNStaySo) {
    DdsLevel level;
    level.width = 1;
    level.height = 1;
    level.bytes = bytesOf<std::uint16_t>({0x7C00, 0x7E00, 0xFC00, 0x7BFF});
    const std::vector<float> texel = decodeDdsLevelFloat(DdsFormat::A16B16G16R16F, level);
    ASSERT_EQ(texel.size(), 4u);
    EXPECT_EQ(texel[0], INFINITY);
    EXPECT_TRUE(std::isnan(texel[1])) << texel[1];
    EXPECT_EQ(texel[2], -INFINITY);
    EXPECT_EQ(texel[3], 65504.0f);
    EXPECT_EQ(pixelAt(decodeDdsLevel(DdsFormat::A16B16G16R16F, level), 1, 0, 0),
              (Pixel{255, 0, 0, 255}));
}

TEST(DdsDecode, ShortLevelBytesGiveNoImage) {
    DdsLevel level;
    level.width = 4;
    level.height = 4;
    level.bytes.assign(7, 0);
    EXPECT_TRUE(decodeDdsLevel(DdsFormat::Dxt1, level).empty());
    EXPECT_TRUE(decodeDdsLevel(DdsFormat::A8R8G8B8, level).empty());
}

// Layouts of whole-byte channels are decoded straight to bytes; every value of
// every byte must come out as the float decoding, rounded, gives it.
TEST(DdsDecode, EightBitLayoutsGiveTheBytesTheFloatDecodingRoundsTo) {
    for (const DdsLayout& layout : ddsLayouts()) {
        if (layout.encoding != DdsEncoding::Masked || layout.texels != DdsTexels::Rgba8) {
            continue;
        }
        SCOPED_TRACE(layout.name);
        DdsLevel level;
        level.width = 256;
        level.height = 1;
        const int bytesPerPixel = layout.bitsPerPixel / 8;
        for (int i = 0; i < 256; ++i) {
            for (int b = 0; b < bytesPerPixel; ++b) {
                level.bytes.push_back(std::uint8_t(i * (2 * b + 1) + 61 * b));
            }
        }
        const std::vector<std::uint8_t> bytes = decodeDdsLevel(layout.format, level);
        const std::vector<float> floats = decodeDdsLevelFloat(layout.format, level);
        ASSERT_EQ(bytes.size(), floats.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(int(bytes[i]), int(std::lround(floats[i] * 255.0f))) << "value " << i;
        }
    }
}

}  // namespace
