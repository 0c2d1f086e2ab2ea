#include "png_reader.h"

#include <zlib.h>

#include <cstring>

namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
}

}  // namespace

bool readScreenshotPng(const std::string& bytes, RgbaImage& out, std::string& error) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        error = "no PNG signature";
        return false;
    }
    std::string packed;
    bool sawHeader = false;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t size = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + size > bytes.size()) {
            error = "chunk " + type + " runs past the end";
            return false;
        }
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            out.width = static_cast<int>(bigEndian(bytes, data));
            out.height = static_cast<int>(bigEndian(bytes, data + 4));
            if (bytes[data + 8] != 8 || bytes[data + 9] != 6 || bytes[data + 12] != 0) {
                error = "not 8-bit RGBA without interlace";
                return false;
            }
            sawHeader = true;
        } else if (type == "IDAT") {
            packed += bytes.substr(data, size);
        }
        at = data + size + 4;
    }
    if (!sawHeader || out.width <= 0 || out.height <= 0 || out.width > 8192 || out.height > 8192) {
        error = "no usable header";
        return false;
    }
    const std::size_t stride = std::size_t(out.width) * 4 + 1;
    std::vector<std::uint8_t> raw(stride * out.height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK ||
        rawSize != raw.size()) {
        error = "pixel data does not inflate to the image size";
        return false;
    }
    out.rgba.clear();
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = raw.data() + stride * y;
        if (row[0] != 0) {
            error = "row filter " + std::to_string(row[0]) + " is not read here";
            return false;
        }
        out.rgba.insert(out.rgba.end(), row + 1, row + stride);
    }
    return true;
}
