#include "formats/ico.h"

#include <algorithm>

#include "formats/picture.h"

namespace {

constexpr std::size_t directorySize = 6;
constexpr std::size_t entrySize = 16;
constexpr std::size_t bitmapHeaderSize = 40;

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Entry {
    int width;
    int height;
    int bitCount;
    std::span<const std::uint8_t> data;
};

// Nearer is better: the exact size first, then larger sizes smallest first
// (they scale down cleanly), then smaller ones largest first; colours break ties.
bool betterFor(int size, const Entry& a, const Entry& b) {
    const auto rank = [size](const Entry& e) {
        if (e.width == size) {
            return 0;
        }
        return e.width > size ? e.width - size : 100000 + (size - e.width);
    };
    if (rank(a) != rank(b)) {
        return rank(a) < rank(b);
    }
    return a.bitCount > b.bitCount;
}

std::size_t rowStride(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

unsigned sampleAt(const std::uint8_t* row, int x, int bits) {
    const int bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

bool decodeBitmap(std::span<const std::uint8_t> data, IconImage& out, std::string& error) {
    if (data.size() < bitmapHeaderSize) {
        error = "bitmap header is truncated";
        return false;
    }
    const std::uint32_t headerSize = u32(&data[0]);
    const auto width = static_cast<std::int32_t>(u32(&data[4]));
    const auto doubledHeight = static_cast<std::int32_t>(u32(&data[8]));
    const int bits = u16(&data[14]);
    const std::uint32_t compression = u32(&data[16]);
    const std::uint32_t coloursUsed = u32(&data[32]);
    if (headerSize < bitmapHeaderSize || headerSize > data.size()) {
        error = "bitmap header size " + std::to_string(headerSize) + " is invalid";
        return false;
    }
    if (width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight > 512 ||
        doubledHeight % 2 != 0) {
        error = "bitmap size " + std::to_string(width) + "x" + std::to_string(doubledHeight) +
                " is not an icon's";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "bitmap depth " + std::to_string(bits) + " is not supported";
        return false;
    }
    if (compression != 0) {
        error = "compressed bitmaps are not supported";
        return false;
    }
    const int height = doubledHeight / 2;
    std::size_t paletteSize = 0;
    if (bits <= 8) {
        paletteSize = coloursUsed == 0 ? (1u << bits) : coloursUsed;
        if (paletteSize > (1u << bits)) {
            error = "palette of " + std::to_string(coloursUsed) + " colours is too large";
            return false;
        }
    }
    const std::size_t paletteOffset = headerSize;
    const std::size_t pixelOffset = paletteOffset + paletteSize * 4;
    const std::size_t pixelStride = rowStride(width, bits);
    const std::size_t maskOffset = pixelOffset + pixelStride * height;
    const std::size_t maskStride = rowStride(width, 1);
    if (maskOffset + maskStride * height > data.size()) {
        error = "bitmap data is truncated";
        return false;
    }

    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // A 32-bit picture whose alpha is all zero relies on its mask instead.
    bool pixelAlpha = false;
    for (int y = 0; bits == 32 && y < height && !pixelAlpha; ++y) {
        for (int x = 0; x < width && !pixelAlpha; ++x) {
            pixelAlpha = data[pixelOffset + pixelStride * y + x * 4 + 3] != 0;
        }
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* row = &data[pixelOffset + pixelStride * (height - 1 - y)];
        const std::uint8_t* mask = &data[maskOffset + maskStride * (height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint8_t* bgr = nullptr;
            if (bits <= 8) {
                const unsigned index = sampleAt(row, x, bits);
                if (index >= paletteSize) {
                    error = "pixel refers past the palette";
                    return false;
                }
                bgr = &data[paletteOffset + index * 4];
            } else {
                bgr = row + static_cast<std::size_t>(x) * (bits / 8);
            }
            pixel[0] = bgr[2];
            pixel[1] = bgr[1];
            pixel[2] = bgr[0];
            pixel[3] = pixelAlpha ? bgr[3] : (sampleAt(mask, x, 1) != 0 ? 0 : 255);
        }
    }
    return true;
}

}  // namespace

bool decodeIcon(std::span<const std::uint8_t> file, int size, IconImage& out, std::string& error) {
    if (file.size() < directorySize) {
        error = "file is too short for an icon directory";
        return false;
    }
    if (u16(&file[0]) != 0 || u16(&file[2]) != 1) {
        error = "not an icon file";
        return false;
    }
    const std::size_t count = u16(&file[4]);
    if (count == 0) {
        error = "icon holds no pictures";
        return false;
    }
    if (directorySize + count * entrySize > file.size()) {
        error = "directory of " + std::to_string(count) + " entries is truncated";
        return false;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &file[directorySize + i * entrySize];
        const std::uint32_t bytes = u32(e + 8);
        const std::uint32_t offset = u32(e + 12);
        if (offset > file.size() || bytes > file.size() - offset || bytes == 0) {
            error = "entry " + std::to_string(i) + " lies outside the file";
            return false;
        }
        entries.push_back(Entry{e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], u16(e + 6),
                                file.subspan(offset, bytes)});
    }
    const Entry& best =
        *std::min_element(entries.begin(), entries.end(),
                          [size](const Entry& a, const Entry& b) { return betterFor(size, a, b); });

    const bool isPng = pictureKind(best.data) == PictureKind::Png;
    IconImage image;
    const bool decoded =
        isPng ? decodePicture(best.data, image, error) : decodeBitmap(best.data, image, error);
    if (!decoded) {
        error = "entry " + std::to_string(best.width) + "x" + std::to_string(best.height) + ": " +
                error;
        return false;
    }
    out = std::move(image);
    return true;
}
