#include "dds_writer.h"

#include "output_file.h"

namespace {

constexpr std::uint32_t headerSize = 124;
constexpr std::uint32_t flagsCapsHeightWidthPitchFormat = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000;
constexpr std::uint32_t pixelFormatSize = 32;
constexpr std::uint32_t rgbWithAlpha = 0x40 | 0x1;
constexpr std::uint32_t capsTexture = 0x1000;

}  // namespace

std::vector<std::uint8_t> encodeDds(const Image& image) {
    std::vector<std::uint8_t> out;
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    put32(out, headerSize);
    put32(out, flagsCapsHeightWidthPitchFormat);
    put32(out, height);
    put32(out, width);
    put32(out, width * 4);  // pitch
    put32(out, 0);          // depth
    put32(out, 0);          // mip levels beyond the first: none
    for (int i = 0; i < 11; ++i) {
        put32(out, 0);
    }
    put32(out, pixelFormatSize);
    put32(out, rgbWithAlpha);
    put32(out, 0);  // no four-character code
    put32(out, 32);
    put32(out, 0x00FF0000);
    put32(out, 0x0000FF00);
    put32(out, 0x000000FF);
    put32(out, 0xFF000000);
    put32(out, capsTexture);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    const std::vector<std::uint8_t>& rgba = image.rgba();
    out.reserve(out.size() + rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.insert(out.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    }
    return out;
}
