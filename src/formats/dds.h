#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DDS texture files: 2D images with optional mip levels, in any of the layouts
// below, described by the classic header or by its DX10 extension. Cube maps,
// volumes, arrays and the bump, video and palette layouts are refused.
enum class DdsFormat {
    Dxt1,
    Dxt2,  // DXT3 with colours premultiplied by their alpha
    Dxt3,
    Dxt4,  // DXT5 with colours premultiplied by their alpha
    Dxt5,
    A8R8G8B8,
    X8R8G8B8,
    A8B8G8R8,
    X8B8G8R8,
    R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    R3G3B2,
    A8R3G3B2,
    A2R10G10B10,
    A2B10G10R10,
    G16R16,
    A16B16G16R16,
    L8,
    L16,
    A8L8,
    A4L4,
    A8,
    R16F,
    G16R16F,
    A16B16G16R16F,
    R32F,
    G32R32F,
    A32B32G32R32F,
};

const char* ddsFormatName(DdsFormat format);

// What a level decodes to: 8 bits a channel, or floats for layouts finer than
// that, which need half precision (10- and 16-bit channels, half floats) or
// full precision (32-bit floats) on the device.
enum class DdsTexels { Rgba8, RgbaHalf, RgbaFloat };

DdsTexels ddsTexels(DdsFormat format);

struct DdsLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // as stored: blocks, or rows top-down
};

struct DdsImage {
    DdsFormat format = DdsFormat::A8R8G8B8;
    int width = 0;
    int height = 0;
    std::vector<DdsLevel> levels;  // level 0 first
};

bool isBlockCompressed(DdsFormat format);

// False with a reason in error for a truncated, inconsistent or unsupported file;
// a refused layout is named in the reason.
bool readDds(const std::uint8_t* bytes, std::size_t size, DdsImage& out, std::string& error);

// A level as top-down RGBA (empty when its bytes are short). Channels a layout
// lacks read as the device samples them: alpha 1, luminance in all three
// colours, a missing colour 1 beside the colours a layout has, and black for
// alpha alone. DXT2 and DXT4 come out with their alpha divided back out.
std::vector<std::uint8_t> decodeDdsLevel(DdsFormat format, const DdsLevel& level);  // 0..255
std::vector<float> decodeDdsLevelFloat(DdsFormat format, const DdsLevel& level);    // 0..1
