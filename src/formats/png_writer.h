#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes top-down RGBA rows, 4 bytes a pixel, as an 8-bit RGBA PNG; empty if it cannot.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba);

// False when the file cannot be written; the caller tells of it.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);
