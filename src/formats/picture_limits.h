#pragma once

#include <cstdint>

// The largest picture any decoder will allocate for, checked from the file's
// header before anything is decoded. A side past the device's largest texture
// still decodes (the device then names the size it cannot make); the pixel
// budget keeps one decoded level within 256 MiB even as four floats a pixel.
inline constexpr std::uint32_t maxPictureSide = 16384;
inline constexpr std::uint64_t maxPicturePixels = std::uint64_t(1) << 24;

inline bool pictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide &&
           width * height <= maxPicturePixels;
}
