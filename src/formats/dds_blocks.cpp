#include <algorithm>
#include <array>

#include "formats/dds_layouts.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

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

// A colour stored times its alpha, back to the colour itself; nothing is left
// of the colour of a fully transparent texel.
void unpremultiply(Rgba& texel) {
    const int alpha = texel[3];
    for (int i = 0; i < 3; ++i) {
        texel[i] =
            alpha == 0 ? 0 : std::uint8_t(std::min(255, (texel[i] * 255 + alpha / 2) / alpha));
    }
}

std::array<Rgba, 16> decodeBlock(DdsFormat format, const std::uint8_t* block) {
    if (format == DdsFormat::Dxt1) {
        return decodeColourBlock(block, true);
    }
    std::array<Rgba, 16> texels = decodeColourBlock(block + 8, false);
    const bool explicitAlpha = format == DdsFormat::Dxt2 || format == DdsFormat::Dxt3;
    const auto alpha = explicitAlpha ? decodeExplicitAlpha(block) : decodeInterpolatedAlpha(block);
    const bool premultiplied = format == DdsFormat::Dxt2 || format == DdsFormat::Dxt4;
    for (int i = 0; i < 16; ++i) {
        texels[i][3] = alpha[i];
        if (premultiplied) {
            unpremultiply(texels[i]);
        }
    }
    return texels;
}

}  // namespace

void decodeDdsBlocks(DdsFormat format, const DdsLevel& level, std::uint8_t* out) {
    const std::size_t blockBytes = ddsLevelBytes(format, 1, 1);
    const int blocksWide = (level.width + 3) / 4;
    const int blocksHigh = (level.height + 3) / 4;
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            const std::uint8_t* block =
                level.bytes.data() + (std::size_t(by) * blocksWide + bx) * blockBytes;
            const std::array<Rgba, 16> texels = decodeBlock(format, block);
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
