#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A decoded picture, 8 bits a channel, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The picture files besides DDS and JPEG, told apart by their content.
enum class PictureKind { Png, Bmp, Tga, Unknown };

PictureKind pictureKind(std::span<const std::uint8_t> bytes);

// Decodes a PNG, BMP or TGA. A size beyond the picture limits is refused from
// the header, before anything is decoded; a PNG whose chunks are damaged is
// refused too. On failure returns false with a one-line reason.
bool decodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string& error);
