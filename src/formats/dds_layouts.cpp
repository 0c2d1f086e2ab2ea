#include "formats/dds_layouts.h"

#include <array>

namespace {

using E = DdsEncoding;
using T = DdsTexels;

constexpr std::array<DdsLayout, 32> layouts = {{
    {DdsFormat::Dxt1, "DXT1", E::Blocks, 4, T::Rgba8},
    {DdsFormat::Dxt2, "DXT2", E::Blocks, 8, T::Rgba8},
    {DdsFormat::Dxt3, "DXT3", E::Blocks, 8, T::Rgba8},
    {DdsFormat::Dxt4, "DXT4", E::Blocks, 8, T::Rgba8},
    {DdsFormat::Dxt5, "DXT5", E::Blocks, 8, T::Rgba8},
    {DdsFormat::A8R8G8B8,
     "A8R8G8B8",
     E::Masked,
     32,
     T::Rgba8,
     ddsRgb,
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {DdsFormat::X8R8G8B8,
     "X8R8G8B8",
     E::Masked,
     32,
     T::Rgba8,
     ddsRgb,
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {DdsFormat::A8B8G8R8,
     "A8B8G8R8",
     E::Masked,
     32,
     T::Rgba8,
     ddsRgb,
     {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
    {DdsFormat::X8B8G8R8,
     "X8B8G8R8",
     E::Masked,
     32,
     T::Rgba8,
     ddsRgb,
     {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {DdsFormat::R8G8B8,
     "R8G8B8",
     E::Masked,
     24,
     T::Rgba8,
     ddsRgb,
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {DdsFormat::R5G6B5, "R5G6B5", E::Masked, 16, T::Rgba8, ddsRgb, {0xF800, 0x07E0, 0x001F, 0}},
    {DdsFormat::X1R5G5B5, "X1R5G5B5", E::Masked, 16, T::Rgba8, ddsRgb, {0x7C00, 0x03E0, 0x001F, 0}},
    {DdsFormat::A1R5G5B5,
     "A1R5G5B5",
     E::Masked,
     16,
     T::Rgba8,
     ddsRgb,
     {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {DdsFormat::A4R4G4B4,
     "A4R4G4B4",
     E::Masked,
     16,
     T::Rgba8,
     ddsRgb,
     {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {DdsFormat::X4R4G4B4, "X4R4G4B4", E::Masked, 16, T::Rgba8, ddsRgb, {0x0F00, 0x00F0, 0x000F, 0}},
    {DdsFormat::R3G3B2, "R3G3B2", E::Masked, 8, T::Rgba8, ddsRgb, {0xE0, 0x1C, 0x03, 0}},
    {DdsFormat::A8R3G3B2,
     "A8R3G3B2",
     E::Masked,
     16,
     T::Rgba8,
     ddsRgb,
     {0x00E0, 0x001C, 0x0003, 0xFF00}},
    {DdsFormat::A2R10G10B10,
     "A2R10G10B10",
     E::Masked,
     32,
     T::RgbaHalf,
     ddsRgb,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
    {DdsFormat::A2B10G10R10,
     "A2B10G10R10",
     E::Masked,
     32,
     T::RgbaHalf,
     ddsRgb,
     {0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000}},
    {DdsFormat::G16R16,
     "G16R16",
     E::Masked,
     32,
     T::RgbaHalf,
     ddsRgb,
     {0x0000FFFF, 0xFFFF0000, 0, 0}},
    {DdsFormat::A16B16G16R16, "A16B16G16R16", E::Unorm16, 64, T::RgbaHalf, 0, {}, 4},
    {DdsFormat::L8, "L8", E::Masked, 8, T::Rgba8, ddsLuminance, {0xFF, 0, 0, 0}},
    {DdsFormat::L16, "L16", E::Masked, 16, T::RgbaHalf, ddsLuminance, {0xFFFF, 0, 0, 0}},
    {DdsFormat::A8L8, "A8L8", E::Masked, 16, T::Rgba8, ddsLuminance, {0x00FF, 0, 0, 0xFF00}},
    {DdsFormat::A4L4, "A4L4", E::Masked, 8, T::Rgba8, ddsLuminance, {0x0F, 0, 0, 0xF0}},
    {DdsFormat::A8, "A8", E::Masked, 8, T::Rgba8, ddsAlphaOnly, {0, 0, 0, 0xFF}},
    {DdsFormat::R16F, "R16F", E::Half, 16, T::RgbaHalf, 0, {}, 1},
    {DdsFormat::G16R16F, "G16R16F", E::Half, 32, T::RgbaHalf, 0, {}, 2},
    {DdsFormat::A16B16G16R16F, "A16B16G16R16F", E::Half, 64, T::RgbaHalf, 0, {}, 4},
    {DdsFormat::R32F, "R32F", E::Float32, 32, T::RgbaFloat, 0, {}, 1},
    {DdsFormat::G32R32F, "G32R32F", E::Float32, 64, T::RgbaFloat, 0, {}, 2},
    {DdsFormat::A32B32G32R32F, "A32B32G32R32F", E::Float32, 128, T::RgbaFloat, 0, {}, 4},
}};

// The table is indexed by format.
static_assert([] {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (static_cast<std::size_t>(layouts[i].format) != i) {
            return false;
        }
    }
    return true;
}());

}  // namespace

std::span<const DdsLayout> ddsLayouts() {
    return layouts;
}

const DdsLayout& ddsLayout(DdsFormat format) {
    return layouts[static_cast<std::size_t>(format)];
}

const char* ddsFormatName(DdsFormat format) {
    return ddsLayout(format).name;
}

DdsTexels ddsTexels(DdsFormat format) {
    return ddsLayout(format).texels;
}

bool isBlockCompressed(DdsFormat format) {
    return ddsLayout(format).encoding == DdsEncoding::Blocks;
}

std::size_t ddsLevelBytes(DdsFormat format, int width, int height) {
    const DdsLayout& layout = ddsLayout(format);
    if (layout.encoding == DdsEncoding::Blocks) {
        const std::size_t blocks = std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4);
        return blocks * std::size_t(layout.bitsPerPixel) * 2;
    }
    return std::size_t(width) * std::size_t(height) * std::size_t(layout.bitsPerPixel / 8);
}
