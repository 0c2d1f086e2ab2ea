#include "formats/dds.h"

#include <algorithm>
#include <optional>

#include "formats/dds_layouts.h"
#include "formats/picture_limits.h"

namespace {

constexpr std::size_t headerSize = 128;  // magic and the fixed header
constexpr std::size_t dx10HeaderSize = 20;

constexpr std::uint32_t flagMipMapCount = 0x20000;
constexpr std::uint32_t flagDepth = 0x800000;
constexpr std::uint32_t pixelFourCC = 0x4;
constexpr std::uint32_t pixelPalette8 = 0x20;
constexpr std::uint32_t pixelYuv = 0x200;
constexpr std::uint32_t pixelBump = 0x80000;
constexpr std::uint32_t caps2Cubemap = 0x200;
constexpr std::uint32_t caps2Volume = 0x200000;

constexpr std::uint32_t dx10Texture2D = 3;
constexpr std::uint32_t dx10Cube = 0x4;

std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

std::string hex(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        out += digits[(value >> shift) & 0xF];
    }
    return out;
}

// Four printable characters as they are, anything else as its number.
std::string describeFourCC(std::uint32_t code) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            return std::to_string(code);
        }
        text += c;
    }
    return text;
}

struct CodeName {
    std::uint32_t code;
    DdsFormat format;
};

// The compressions by their four characters, and the layouts masks cannot
// describe by the number the platform gives them.
constexpr CodeName fourCCFormats[] = {
    {fourCC("DXT1"), DdsFormat::Dxt1},
    {fourCC("DXT2"), DdsFormat::Dxt2},
    {fourCC("DXT3"), DdsFormat::Dxt3},
    {fourCC("DXT4"), DdsFormat::Dxt4},
    {fourCC("DXT5"), DdsFormat::Dxt5},
    {36, DdsFormat::A16B16G16R16},
    {111, DdsFormat::R16F},
    {112, DdsFormat::G16R16F},
    {113, DdsFormat::A16B16G16R16F},
    {114, DdsFormat::R32F},
    {115, DdsFormat::G32R32F},
    {116, DdsFormat::A32B32G32R32F},
};

// The DX10 header's formats that mean one of the layouts above.
constexpr CodeName dxgiFormats[] = {
    {2, DdsFormat::A32B32G32R32F}, {10, DdsFormat::A16B16G16R16F}, {11, DdsFormat::A16B16G16R16},
    {16, DdsFormat::G32R32F},      {24, DdsFormat::A2B10G10R10},   {28, DdsFormat::A8B8G8R8},
    {34, DdsFormat::G16R16F},      {35, DdsFormat::G16R16},        {41, DdsFormat::R32F},
    {54, DdsFormat::R16F},         {56, DdsFormat::L16},           {65, DdsFormat::A8},
    {71, DdsFormat::Dxt1},         {74, DdsFormat::Dxt3},          {77, DdsFormat::Dxt5},
    {85, DdsFormat::R5G6B5},       {86, DdsFormat::A1R5G5B5},      {87, DdsFormat::A8R8G8B8},
    {88, DdsFormat::X8R8G8B8},     {115, DdsFormat::A4R4G4B4},
};

template <std::size_t N>
std::optional<DdsFormat> lookUp(const CodeName (&table)[N], std::uint32_t code) {
    for (const CodeName& entry : table) {
        if (entry.code == code) {
            return entry.format;
        }
    }
    return std::nullopt;
}

std::optional<DdsFormat> byMasks(const std::uint8_t* pf, std::string& error) {
    const std::uint32_t flags = readU32(pf + 4);
    const std::uint32_t bits = readU32(pf + 12);
    if (flags & (pixelBump | pixelYuv | pixelPalette8)) {
        error = std::string("unsupported pixel format: ") +
                ((flags & pixelBump)  ? "signed bump-map"
                 : (flags & pixelYuv) ? "YUV"
                                      : "palette") +
                " layout of " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    // Writers disagree on whether a layout of alpha alone says so or only that it has alpha.
    std::uint32_t kind = flags & (ddsRgb | ddsLuminance | ddsAlphaOnly);
    if (kind == 0 && (flags & ddsAlphaPixels)) {
        kind = ddsAlphaOnly;
    }
    const bool hasAlpha = flags & (ddsAlphaPixels | ddsAlphaOnly);
    const std::uint32_t masks[4] = {readU32(pf + 16), readU32(pf + 20), readU32(pf + 24),
                                    hasAlpha ? readU32(pf + 28) : 0};
    for (const DdsLayout& layout : ddsLayouts()) {
        if (layout.encoding == DdsEncoding::Masked && layout.kind == kind &&
            std::uint32_t(layout.bitsPerPixel) == bits &&
            std::equal(masks, masks + 4, layout.masks)) {
            return layout.format;
        }
    }
    error = "unsupported pixel format: " + std::to_string(bits) + "-bit " +
            (kind == ddsLuminance   ? "luminance"
             : kind == ddsAlphaOnly ? "alpha"
                                    : "RGB") +
            " with masks " + hex(masks[0]) + " " + hex(masks[1]) + " " + hex(masks[2]) + " " +
            hex(masks[3]);
    return std::nullopt;
}

// The format after the DX10 extension, whose size is added to the header's.
std::optional<DdsFormat> byDx10(const std::uint8_t* bytes, std::size_t size, std::size_t& offset,
                                std::string& error) {
    if (size < headerSize + dx10HeaderSize) {
        error = "truncated DX10 header";
        return std::nullopt;
    }
    const std::uint8_t* dx10 = bytes + headerSize;
    const std::uint32_t dxgi = readU32(dx10);
    if (readU32(dx10 + 4) != dx10Texture2D) {
        error = "DX10 resource of dimension " + std::to_string(readU32(dx10 + 4)) +
                " is not a 2D texture";
        return std::nullopt;
    }
    if (readU32(dx10 + 8) & dx10Cube) {
        error = "cube maps are not supported";
        return std::nullopt;
    }
    if (readU32(dx10 + 12) > 1) {
        error = "texture arrays are not supported";
        return std::nullopt;
    }
    const std::optional<DdsFormat> format = lookUp(dxgiFormats, dxgi);
    if (!format) {
        error = "unsupported pixel format: DX10 format " + std::to_string(dxgi);
        return std::nullopt;
    }
    offset += dx10HeaderSize;
    return format;
}

std::optional<DdsFormat> identify(const std::uint8_t* bytes, std::size_t size, std::size_t& offset,
                                  std::string& error) {
    const std::uint8_t* pf = bytes + 4 + 72;
    if (!(readU32(pf + 4) & pixelFourCC)) {
        return byMasks(pf, error);
    }
    const std::uint32_t code = readU32(pf + 8);
    if (code == fourCC("DX10")) {
        return byDx10(bytes, size, offset, error);
    }
    const std::optional<DdsFormat> format = lookUp(fourCCFormats, code);
    if (!format) {
        error = "unsupported compression " + describeFourCC(code);
    }
    return format;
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

}  // namespace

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
    if (!pictureSizeAllowed(width, height)) {
        error = "bad size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    std::size_t offset = headerSize;
    const std::optional<DdsFormat> format = identify(bytes, size, offset, error);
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
    int w = image.width;
    int h = image.height;
    for (int i = 0; i < levels; ++i) {
        const std::size_t needed = ddsLevelBytes(*format, w, h);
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
