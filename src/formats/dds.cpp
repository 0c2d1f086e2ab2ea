#include "formats/dds.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::size_t headerSize = 128;  // magic and the fixed header
constexpr int maxDimension = 16384;

constexpr std::uint32_t flagMipMapCount = 0x20000;
constexpr std::uint32_t flagDepth = 0x800000;
constexpr std::uint32_t pixelAlphaPixels = 0x1;
constexpr std::uint32_t pixelAlpha = 0x2;
constexpr std::uint32_t pixelFourCC = 0x4;
constexpr std::uint32_t pixelRgb = 0x40;
constexpr std::uint32_t pixelLuminance = 0x20000;
constexpr std::uint32_t caps2Cubemap = 0x200;
constexpr std::uint32_t caps2Volume = 0x200000;

std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

struct Masks {
    std::uint32_t red, green, blue, alpha;
};

struct PlainLayout {
    DdsFormat format;
    std::uint32_t kind;  // the pixel-format flag that names its channels
    int bits;
    Masks masks;
};

constexpr std::array<PlainLayout, 8> plainLayouts = {{
    {DdsFormat::A8R8G8B8, pixelRgb, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {DdsFormat::X8R8G8B8, pixelRgb, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {DdsFormat::R8G8B8, pixelRgb, 24, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {DdsFormat::R5G6B5, pixelRgb, 16, {0xF800, 0x07E0, 0x001F, 0}},
    {DdsFormat::A1R5G5B5, pixelRgb, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {DdsFormat::A4R4G4B4, pixelRgb, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {DdsFormat::L8, pixelLuminance, 8, {0xFF, 0, 0, 0}},
    {DdsFormat::A8, pixelAlpha, 8, {0, 0, 0, 0xFF}},
}};

const PlainLayout* plainLayout(DdsFormat format) {
    for (const PlainLayout& layout : plainLayouts) {
        if (layout.format == format) {
            return &layout;
        }
    }
    return nullptr;
}

std::optional<DdsFormat> identify(const std::uint8_t* pf, std::string& error) {
    const std::uint32_t flags = readU32(pf + 4);
    if (flags & pixelFourCC) {
        const std::uint32_t code = readU32(pf + 8);
        if (code == fourCC("DXT1"))
            return DdsFormat::Dxt1;
        if (code == fourCC("DXT3"))
            return DdsFormat::Dxt3;
        if (code == fourCC("DXT5"))
            return DdsFormat::Dxt5;
        error = "unsupported compression";
        return std::nullopt;
    }
    const int bits = int(readU32(pf + 12));
    // Writers disagree on whether a colourless layout sets the alpha-pixels flag too.
    const std::uint32_t kind = flags & (pixelRgb | pixelLuminance | pixelAlpha);
    const Masks masks = {readU32(pf + 16), readU32(pf + 20), readU32(pf + 24),
                         (flags & (pixelAlphaPixels | pixelAlpha)) ? readU32(pf + 28) : 0};
    for (const PlainLayout& layout : plainLayouts) {
        if (layout.kind == kind && layout.bits == bits && layout.masks.red == masks.red &&
            layout.masks.green == masks.green && layout.masks.blue == masks.blue &&
            layout.masks.alpha == masks.alpha) {
            return layout.format;
        }
    }
    error = "unsupported pixel format (" + std::to_string(bits) + " bits)";
    return std::nullopt;
}

std::size_t levelBytes(DdsFormat format, int width, int height) {
    if (isBlockCompressed(format)) {
        const std::size_t blocks = std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4);
        return blocks * (format == DdsFormat::Dxt1 ? 8 : 16);
    }
    return std::size_t(width) * std::size_t(height) * std::size_t(plainLayout(format)->bits / 8);
}

int fullChainLength(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

// Scales a masked channel to 0..255.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    const std::uint32_t maximum = mask >> shift;
    return std::uint8_t(((pixel & mask) >> shift) * 255 / maximum);
}

void decodePlain(const PlainLayout& layout, const DdsLevel& level, std::uint8_t* out) {
    const int bytesPerPixel = layout.bits / 8;
    const std::size_t pixels = std::size_t(level.width) * std::size_t(level.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = level.bytes.data() + i * bytesPerPixel;
        std::uint32_t pixel = 0;
        for (int b = 0; b < bytesPerPixel; ++b) {
            pixel |= std::uint32_t(p[b]) << (8 * b);
        }
        std::uint8_t* rgba = out + i * 4;
        if (layout.kind == pixelLuminance) {
            rgba[0] = rgba[1] = rgba[2] = channel(pixel, layout.masks.red);
        } else {
            rgba[0] = channel(pixel, layout.masks.red);
            rgba[1] = channel(pixel, layout.masks.green);
            rgba[2] = channel(pixel, layout.masks.blue);
        }
        rgba[3] = layout.masks.alpha ? channel(pixel, layout.masks.alpha) : 255;
    }
}

using Rgba = std::array<std::uint8_t, 4>;

Rgba expand565(std::uint16_t c) {
    return {std::uint8_t(((c >> 11) & 0x1F) * 255 / 31), std::uint8_t(((c >> 5) & 0x3F) * 255 / 63),
            std::uint8_t((c & 0x1F) * 255 / 31), 255};
}

Rgba mix(const Rgba& a, const Rgba& b, int weightA, int weightB) {
    const int total = weightA + weightB;
    Rgba out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::uint8_t((a[i] * weightA + b[i] * weightB) / total);
    }
    out[3] = 255;
    return out;
}

// The colour half of a block; the three-colour mode with transparent black only
// exists in DXT1.
std::array<Rgba, 16> decodeColourBlock(const std::uint8_t* block, bool allowThreeColour) {
    const std::uint16_t c0 = std::uint16_t(block[0] | block[1] << 8);
    const std::uint16_t c1 = std::uint16_t(block[2] | block[3] << 8);
    std::array<Rgba, 4> palette = {expand565(c0), expand565(c1), {}, {}};
    if (c0 > c1 || !allowThreeColour) {
        palette[2] = mix(palette[0], palette[1], 2, 1);
        palette[3] = mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = mix(palette[0], palette[1], 1, 1);
        palette[3] = {0, 0, 0, 0};
    }
    const std::uint32_t indices = readU32(block + 4);
    std::array<Rgba, 16> out{};
    for (int i = 0; i < 16; ++i) {
        out[i] = palette[(indices >> (2 * i)) & 3];
    }
    return out;
}

std::array<std::uint8_t, 16> decodeExplicitAlpha(const std::uint8_t* block) {
    std::array<std::uint8_t, 16> out{};
    for (int i = 0; i < 16; ++i) {
        const int nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        out[i] = std::uint8_t(nibble * 17);
    }
    return out;
}

std::array<std::uint8_t, 16> decodeInterpolatedAlpha(const std::uint8_t* block) {
    const int a0 = block[0];
    const int a1 = block[1];
    std::array<int, 8> palette = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (int i = 1; i <= 4; ++i) {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
    }
    std::uint64_t indices = 0;
    for (int b = 0; b < 6; ++b) {
        indices |= std::uint64_t(block[2 + b]) << (8 * b);
    }
    std::array<std::uint8_t, 16> out{};
    for (int i = 0; i < 16; ++i) {
        out[i] = std::uint8_t(palette[(indices >> (3 * i)) & 7]);
    }
    return out;
}

void decodeBlocks(DdsFormat format, const DdsLevel& level, std::uint8_t* out) {
    const int blockBytes = format == DdsFormat::Dxt1 ? 8 : 16;
    const int blocksWide = (level.width + 3) / 4;
    const int blocksHigh = (level.height + 3) / 4;
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            const std::uint8_t* block =
                level.bytes.data() + (std::size_t(by) * blocksWide + bx) * blockBytes;
            std::array<Rgba, 16> texels;
            if (format == DdsFormat::Dxt1) {
                texels = decodeColourBlock(block, true);
            } else {
                texels = decodeColourBlock(block + 8, false);
                const auto alpha = format == DdsFormat::Dxt3 ? decodeExplicitAlpha(block)
                                                             : decodeInterpolatedAlpha(block);
                for (int i = 0; i < 16; ++i) {
                    texels[i][3] = alpha[i];
                }
            }
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + i % 4;
                const int y = by * 4 + i / 4;
                if (x < level.width && y < level.height) {
                    std::copy(texels[i].begin(), texels[i].end(),
                              out + (std::size_t(y) * level.width + x) * 4);
                }
            }
        }
    }
}

}  // namespace

bool isBlockCompressed(DdsFormat format) {
    return format == DdsFormat::Dxt1 || format == DdsFormat::Dxt3 || format == DdsFormat::Dxt5;
}

bool readDds(const std::uint8_t* bytes, std::size_t size, DdsImage& out, std::string& error) {
    if (size < 4 || readU32(bytes) != fourCC("DDS ")) {
        error = "not a DDS file";
        return false;
    }
    if (size < headerSize) {
        error = "truncated header";
        return false;
    }
    const std::uint8_t* header = bytes + 4;
    if (readU32(header) != 124 || readU32(header + 72) != 32) {
        error = "bad header size";
        return false;
    }
    const std::uint32_t flags = readU32(header + 4);
    const std::uint32_t caps2 = readU32(header + 108);
    if (caps2 & caps2Cubemap) {
        error = "cube maps are not supported";
        return false;
    }
    if ((caps2 & caps2Volume) || ((flags & flagDepth) && readU32(header + 20) > 1)) {
        error = "volume maps are not supported";
        return false;
    }
    const std::uint32_t height = readU32(header + 8);
    const std::uint32_t width = readU32(header + 12);
    if (width == 0 || height == 0 || width > maxDimension || height > maxDimension) {
        error = "bad size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    const std::optional<DdsFormat> format = identify(header + 72, error);
    if (!format) {
        return false;
    }
    const std::uint32_t mipCount = readU32(header + 24);
    const int levels =
        (flags & flagMipMapCount) && mipCount > 0 ? int(std::min<std::uint32_t>(mipCount, 64)) : 1;
    if (levels > fullChainLength(int(width), int(height))) {
        error = "mip count " + std::to_string(mipCount) + " exceeds the chain of a " +
                std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }

    DdsImage image;
    image.format = *format;
    image.width = int(width);
    image.height = int(height);
    std::size_t offset = headerSize;
    int w = image.width;
    int h = image.height;
    for (int i = 0; i < levels; ++i) {
        const std::size_t needed = levelBytes(*format, w, h);
        if (size - offset < needed) {
            error = "truncated at mip level " + std::to_string(i) + ": needs " +
                    std::to_string(needed) + " bytes, " + std::to_string(size - offset) + " left";
            return false;
        }
        DdsLevel level;
        level.width = w;
        level.height = h;
        level.bytes.assign(bytes + offset, bytes + offset + needed);
        image.levels.push_back(std::move(level));
        offset += needed;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    out = std::move(image);
    return true;
}

std::vector<std::uint8_t> decodeDdsLevel(DdsFormat format, const DdsLevel& level) {
    if (level.width <= 0 || level.height <= 0 ||
        level.bytes.size() < levelBytes(format, level.width, level.height)) {
        return {};
    }
    std::vector<std::uint8_t> rgba(std::size_t(level.width) * std::size_t(level.height) * 4);
    if (isBlockCompressed(format)) {
        decodeBlocks(format, level, rgba.data());
    } else {
        decodePlain(*plainLayout(format), level, rgba.data());
    }
    return rgba;
}
