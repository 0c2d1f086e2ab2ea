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

// Whether every channel the layout has is a whole byte of its word, which
// then is the channel's value as it is: no scaling to do.
bool byteMasks(const DdsLayout& layout) {
    if (layout.encoding != DdsEncoding::Masked) {
        return false;
    }
    for (std::uint32_t mask : layout.masks) {
        if (mask != 0 && (mask >> std::countr_zero(mask)) != 0xFF) {
            return false;
        }
    }
    return true;
}

// The same texels as maskedTexel gives, straight as bytes.
void decodeByteMasks(const DdsLayout& layout, const DdsLevel& level, std::uint8_t* rgba) {
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    const std::uint32_t* masks = layout.masks;
    auto pick = [](std::uint32_t pixel, std::uint32_t mask, std::uint8_t absent) {
        return mask ? std::uint8_t((pixel & mask) >> std::countr_zero(mask)) : absent;
    };
    for (std::size_t i = 0; i < pixelCount(level); ++i) {
        const std::uint32_t pixel =
            littleEndian(level.bytes.data() + i * bytesPerPixel, bytesPerPixel);
        std::uint8_t* out = rgba + 4 * i;
        if (layout.kind == ddsLuminance) {
            out[0] = out[1] = out[2] = pick(pixel, masks[0], 255);
        } else if (layout.kind == ddsAlphaOnly) {
            out[0] = out[1] = out[2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) {
                out[c] = pick(pixel, masks[c], 255);
            }
        }
        out[3] = pick(pixel, masks[3], 255);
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
    if (byteMasks(layout)) {
        decodeByteMasks(layout, level, rgba.data());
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
