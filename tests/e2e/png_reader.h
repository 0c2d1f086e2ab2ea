#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top-down rows

    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
};

// Reads back a screenshot as 8-bit RGBA; false with a reason for anything else.
bool readScreenshotPng(const std::string& bytes, RgbaImage& out, std::string& error);
