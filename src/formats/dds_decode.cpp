#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "formats/dds_layouts.h"

namespace {

using Texel = std::array<float, 4>;

std::uint32_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int b = 0; b < bytes; ++b) {
        value |= std::uint32_t(p[b]) << (8 * b);
    }
    return value;
}

float channel(std::uint32_t pixel, std::uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return float((pixel & mask) >> shift) / float(maximum);
}

float halfToFloat(std::uint16_t half) {
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    float magnitude;
    if (exponent == 0) {
        magnitude = std::ldexp(float(mantissa), -24);
    } else if (exponent == 31) {
        magnitude = mantissa == 0 ? INFINITY : NAN;
    } else {
        magnitude = std::ldexp(float(mantissa | 0x400), exponent - 25);
    }
    return (half & 0x8000) ? -magnitude : magnitude;
}

float floatAt(const std::uint8_t* p) {
    const std::uint32_t bits = littleEndian(p, 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A colour the layout lacks reads as 1 beside the colours it has, and as
// black in a layout of alpha alone.
Texel maskedTexel(const DdsLayout& layout, const std::uint8_t* p) {
    const std::uint32_t pixel = littleEndian(p, layout.bitsPerPixel / 8);
    const std::uint32_t* masks = layout.masks;
    Texel t = {1, 1, 1, masks[3] ? channel(pixel, masks[3]) : 1.0f};
    if (layout.kind == ddsLuminance) {
        t[0] = t[1] = t[2] = channel(pixel, masks[0]);
    } else if (layout.kind == ddsAlphaOnly) {
        t[0] = t[1] = t[2] = 0;
    } else {
        for (int i = 0; i < 3; ++i) {
            if (masks[i]) {
                t[i] = channel(pixel, masks[i]);
            }
        }
    }
    return t;
}

// Channels in memory order red, green, blue, alpha; those missing read as 1.
Texel channelTexel(const DdsLayout& layout, const std::uint8_t* p) {
    Texel t = {1, 1, 1, 1};
    for (int i = 0; i < layout.channels; ++i) {
        switch (layout.encoding) {
            case DdsEncoding::Unorm16:
                t[i] = float(littleEndian(p + 2 * i, 2)) / 65535.0f;
                break;
            case DdsEncoding::Half:
                t[i] = halfToFloat(std::uint16_t(littleEndian(p + 2 * i, 2)));
                break;
            default:
                t[i] = floatAt(p + 4 * i);
                break;
        }
    }
    return t;
}

bool levelComplete(DdsFormat format, const DdsLevel& level) {
    return level.width > 0 && level.height > 0 &&
           level.bytes.size() >= ddsLevelBytes(format, level.width, level.height);
}

std::size_t pixelCount(const DdsLevel& level) {
    return std::size_t(level.width) * std::size_t(level.height);
}

template <typename Store>
void eachPlainTexel(const DdsLayout& layout, const DdsLevel& level, Store store) {
    const std::size_t bytesPerPixel = std::size_t(layout.bitsPerPixel / 8);
    const bool masked = layout.encoding == DdsEncoding::Masked;
    for (std::size_t i = 0; i < pixelCount(level); ++i) {
        const std::uint8_t* p = level.bytes.data() + i * bytesPerPixel;
        store(i, masked ? maskedTexel(layout, p) : channelTexel(layout, p));
    }
}

std::uint8_t toByte(float value) {
    // Written so that NaN lands on 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 1.0f ? 255 : std::uint8_t(std::lround(value * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> decodeDdsLevel(DdsFormat format, const DdsLevel& level) {
    if (!levelComplete(format, level)) {
        return {};
    }
    std::vector<std::uint8_t> rgba(pixelCount(level) * 4);
    const DdsLayout& layout = ddsLayout(format);
    if (layout.encoding == DdsEncoding::Blocks) {
        decodeDdsBlocks(format, level, rgba.data());
        return rgba;
    }
    eachPlainTexel(layout, level, [&](std::size_t i, const Texel& t) {
        for (int c = 0; c < 4; ++c) {
            rgba[i * 4 + c] = toByte(t[c]);
        }
    });
    return rgba;
}

std::vector<float> decodeDdsLevelFloat(DdsFormat format, const DdsLevel& level) {
    if (!levelComplete(format, level)) {
        return {};
    }
    const DdsLayout& layout = ddsLayout(format);
    if (layout.encoding == DdsEncoding::Blocks) {
        const std::vector<std::uint8_t> bytes = decodeDdsLevel(format, level);
        std::vector<float> rgba(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            rgba[i] = float(bytes[i]) / 255.0f;
        }
        return rgba;
    }
    std::vector<float> rgba(pixelCount(level) * 4);
    eachPlainTexel(layout, level, [&](std::size_t i, const Texel& t) {
        std::copy(t.begin(), t.end(), rgba.begin() + std::ptrdiff_t(i * 4));
    });
    return rgba;
}
