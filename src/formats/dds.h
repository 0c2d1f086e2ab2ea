#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DDS texture files: 2D images with optional mip levels, block-compressed or
// in one of the plain pixel layouts below. Cube and volume maps are refused.
enum class DdsFormat {
    Dxt1,
    Dxt3,
    Dxt5,
    A8R8G8B8,
    X8R8G8B8,
    R8G8B8,
    R5G6B5,
    A1R5G5B5,
    A4R4G4B4,
    L8,
    A8,
};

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

// False with a reason in error for a truncated, inconsistent or unsupported file.
bool readDds(const std::uint8_t* bytes, std::size_t size, DdsImage& out, std::string& error);

// A level as top-down RGBA (empty when its bytes are short), 4 bytes a pixel. Layouts without
// colour give black, layouts without alpha give opaque pixels, luminance goes to all three colours.
std::vector<std::uint8_t> decodeDdsLevel(DdsFormat format, const DdsLevel& level);
