#include "formats/ico_png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Icons are at most 256 pixels a side; anything far larger is a broken header.
constexpr std::uint32_t maxSide = 1024;

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
};

int channelsOf(int colourType) {
    switch (colourType) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        default:
            return depth == 8 || depth == 16;
    }
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place; rows keep their leading filter byte.
bool unfilter(std::vector<std::uint8_t>& data, std::size_t stride, std::size_t rows,
              std::size_t pixelBytes, std::string& error) {
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = &data[y * (stride + 1)];
        const std::uint8_t* above = y == 0 ? nullptr : row - (stride + 1);
        const int filter = row[0];
        ++row;
        if (above != nullptr) {
            ++above;
        }
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && i >= pixelBytes ? above[i - pixelBytes] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    row[i] = static_cast<std::uint8_t>(row[i] + a);
                    break;
                case 2:
                    row[i] = static_cast<std::uint8_t>(row[i] + b);
                    break;
                case 3:
                    row[i] = static_cast<std::uint8_t>(row[i] + (a + b) / 2);
                    break;
                case 4:
                    row[i] = static_cast<std::uint8_t>(row[i] + paeth(a, b, c));
                    break;
                default:
                    error = "PNG row " + std::to_string(y) + " has unknown filter " +
                            std::to_string(filter);
                    return false;
            }
        }
    }
    return true;
}

struct Palette {
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> alpha;  // from tRNS; missing entries are opaque
};

// One channel sample, scaled to 8 bits.
unsigned sample(const std::uint8_t* row, std::size_t index, int depth) {
    if (depth == 16) {
        return row[index * 2];
    }
    if (depth == 8) {
        return row[index];
    }
    const std::size_t bit = index * depth;
    const unsigned value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    return value;
}

unsigned fullSample(const std::uint8_t* row, std::size_t index, int depth) {
    return depth == 16 ? (row[index * 2] << 8 | row[index * 2 + 1]) : sample(row, index, depth);
}

bool expand(const Header& h, const std::vector<std::uint8_t>& data, std::size_t stride,
            const Palette& palette, const std::vector<std::uint8_t>& transparency, IconImage& out,
            std::string& error) {
    const int channels = channelsOf(h.colourType);
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.rgba.assign(static_cast<std::size_t>(h.width) * h.height * 4, 255);
    const unsigned greyScale = h.depth < 8 ? 255 / ((1u << h.depth) - 1) : 1;
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* row = &data[y * (stride + 1) + 1];
        for (std::uint32_t x = 0; x < h.width; ++x) {
            std::uint8_t* pixel = &out.rgba[(static_cast<std::size_t>(y) * h.width + x) * 4];
            const std::size_t first = static_cast<std::size_t>(x) * channels;
            if (h.colourType == 3) {
                const unsigned index = sample(row, first, h.depth);
                if (index * 3 + 2 >= palette.rgb.size()) {
                    error = "PNG pixel refers past the palette";
                    return false;
                }
                pixel[0] = palette.rgb[index * 3];
                pixel[1] = palette.rgb[index * 3 + 1];
                pixel[2] = palette.rgb[index * 3 + 2];
                pixel[3] = index < palette.alpha.size() ? palette.alpha[index] : 255;
                continue;
            }
            const bool colour = h.colourType == 2 || h.colourType == 6;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = sample(row, first + (colour ? c : 0), h.depth);
                pixel[c] = static_cast<std::uint8_t>(v * greyScale);
            }
            if (h.colourType == 4 || h.colourType == 6) {
                pixel[3] = static_cast<std::uint8_t>(sample(row, first + channels - 1, h.depth));
            } else if (!transparency.empty()) {
                // tRNS names one colour, at full depth, that is see-through.
                const int keyed = colour ? 3 : 1;
                bool match = transparency.size() >= static_cast<std::size_t>(keyed) * 2;
                for (int c = 0; c < keyed && match; ++c) {
                    const unsigned key = transparency[c * 2] << 8 | transparency[c * 2 + 1];
                    match = fullSample(row, first + c, h.depth) == key;
                }
                pixel[3] = match ? 0 : 255;
            }
        }
    }
    return true;
}

}  // namespace

bool looksLikePng(std::span<const std::uint8_t> data) {
    return data.size() >= sizeof signature && std::equal(signature, signature + 8, data.begin());
}

bool decodePngImage(std::span<const std::uint8_t> png, IconImage& out, std::string& error) {
    Header h;
    Palette palette;
    std::vector<std::uint8_t> transparency;
    std::vector<std::uint8_t> compressed;
    bool seenHeader = false;
    bool seenEnd = false;
    if (!looksLikePng(png)) {
        error = "not a PNG";
        return false;
    }
    std::size_t at = sizeof signature;
    while (!seenEnd) {
        if (png.size() - at < 12) {
            error = "PNG is truncated";
            return false;
        }
        const std::uint32_t length = be32(&png[at]);
        if (length > png.size() - at - 12) {
            error = "PNG chunk runs past the end";
            return false;
        }
        const std::uint8_t* type = &png[at + 4];
        const std::uint8_t* body = &png[at + 8];
        const uLong crc = crc32(0, type, length + 4);
        if (crc != be32(body + length)) {
            error = "PNG chunk " + std::string(type, type + 4) + " fails its checksum";
            return false;
        }
        const std::string name(type, type + 4);
        if (!seenHeader && name != "IHDR") {
            error = "PNG does not start with its header";
            return false;
        }
        if (name == "IHDR") {
            if (length != 13) {
                error = "PNG header is malformed";
                return false;
            }
            h.width = be32(body);
            h.height = be32(body + 4);
            h.depth = body[8];
            h.colourType = body[9];
            h.interlace = body[12];
            seenHeader = true;
        } else if (name == "PLTE") {
            palette.rgb.assign(body, body + length);
        } else if (name == "tRNS") {
            if (h.colourType == 3) {
                palette.alpha.assign(body, body + length);
            } else {
                transparency.assign(body, body + length);
            }
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), body, body + length);
        } else if (name == "IEND") {
            seenEnd = true;
        }
        at += 12 + length;
    }

    if (h.width == 0 || h.height == 0 || h.width > maxSide || h.height > maxSide) {
        error = "PNG size " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                " is not an icon's";
        return false;
    }
    const int channels = channelsOf(h.colourType);
    if (channels == 0 || !depthAllowed(h.colourType, h.depth)) {
        error = "PNG colour type " + std::to_string(h.colourType) + " at depth " +
                std::to_string(h.depth) + " is invalid";
        return false;
    }
    if (h.interlace != 0) {
        error = "interlaced PNG is not supported";
        return false;
    }
    if (h.colourType == 3 && palette.rgb.empty()) {
        error = "PNG has no palette";
        return false;
    }

    const std::size_t bitsPerPixel = static_cast<std::size_t>(channels) * h.depth;
    const std::size_t stride = (h.width * bitsPerPixel + 7) / 8;
    std::vector<std::uint8_t> data((stride + 1) * h.height);
    uLongf size = data.size();
    if (uncompress(data.data(), &size, compressed.data(), compressed.size()) != Z_OK ||
        size != data.size()) {
        error = "PNG image data is corrupt or short";
        return false;
    }
    return unfilter(data, stride, h.height, std::max<std::size_t>(1, bitsPerPixel / 8), error) &&
           expand(h, data, stride, palette, transparency, out, error);
}
