#include "formats/picture.h"

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "formats/picture_limits.h"

namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t tgaHeaderSize = 18;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A TGA has no signature: its header is checked for values the format allows.
bool looksLikeTga(std::span<const std::uint8_t> b) {
    if (b.size() < tgaHeaderSize) {
        return false;
    }
    const int colourMapType = b[1];
    const int imageType = b[2];
    const int bits = b[16];
    const bool mapped = imageType == 1 || imageType == 9;
    const bool knownType =
        mapped || imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
    const int width = b[12] | b[13] << 8;
    const int height = b[14] | b[15] << 8;
    return knownType && (colourMapType == (mapped ? 1 : 0)) && width > 0 && height > 0 &&
           (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                           std::uint8_t(v)});
}

// The decoder checks neither the chunks' checksums nor that a palette image
// has a palette, and it takes an index past a short palette from memory it
// never set. So the chunks are checked here, and a short palette is padded
// with black to its full 256 entries: such an index then reads black.
bool checkPng(std::span<const std::uint8_t> b, std::vector<std::uint8_t>& padded,
              std::string& error) {
    constexpr std::uint8_t paletteColourType = 3;
    std::size_t at = sizeof pngSignature;
    bool palette = false;
    bool paletted = false;
    while (b.size() - at >= 12) {
        const std::uint32_t length = bigEndian(&b[at]);
        if (length > b.size() - at - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        const uLong crc = crc32(0, &b[at + 4], uInt(length + 4));
        if (bigEndian(&b[at + 8 + length]) != std::uint32_t(crc)) {
            error = "checksum of chunk " + type + " is wrong";
            return false;
        }
        if (type == "IHDR" && length >= 10) {
            paletted = b[at + 8 + 9] == paletteColourType;
        } else if (type == "PLTE" && length < 768 && length % 3 == 0 && padded.empty()) {
            palette = true;
            padded.assign(b.begin(), b.begin() + std::ptrdiff_t(at));
            std::vector<std::uint8_t> chunk = {'P', 'L', 'T', 'E'};
            chunk.insert(chunk.end(), &b[at + 8], &b[at + 8 + length]);
            chunk.resize(4 + 768, 0);
            putBigEndian(padded, 768);
            padded.insert(padded.end(), chunk.begin(), chunk.end());
            putBigEndian(padded, std::uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))));
            padded.insert(padded.end(), b.begin() + std::ptrdiff_t(at + 12 + length), b.end());
        } else if (type == "PLTE") {
            palette = true;
        } else if (type == "IDAT" && paletted && !palette) {
            error = "a palette image without a palette";
            return false;
        } else if (type == "IEND") {
            return true;
        }
        at += 12 + length;
    }
    error = "the file ends before its last chunk";
    return false;
}

const char* kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Png:
            return "PNG";
        case PictureKind::Bmp:
            return "BMP";
        default:
            return "TGA";
    }
}

}  // namespace

PictureKind pictureKind(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= sizeof pngSignature &&
        std::equal(pngSignature, pngSignature + sizeof pngSignature, bytes.begin())) {
        return PictureKind::Png;
    }
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return PictureKind::Bmp;
    }
    return looksLikeTga(bytes) ? PictureKind::Tga : PictureKind::Unknown;
}

bool decodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string& error) {
    const PictureKind kind = pictureKind(bytes);
    if (kind == PictureKind::Unknown) {
        error = "not a PNG, BMP or TGA picture";
        return false;
    }
    const std::string name = kindName(kind);
    std::vector<std::uint8_t> padded;
    if (kind == PictureKind::Png) {
        if (!checkPng(bytes, padded, error)) {
            error = name + ": " + error;
            return false;
        }
        if (!padded.empty()) {
            bytes = padded;
        }
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        error = name + ": " + stbi_failure_reason();
        return false;
    }
    if (!pictureSizeAllowed(std::uint64_t(std::max(width, 0)),
                            std::uint64_t(std::max(height, 0)))) {
        error = name + ": picture too large (" + std::to_string(width) + "x" +
                std::to_string(height) + ")";
        return false;
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = name + ": " + stbi_failure_reason();
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 4);
    return true;
}
