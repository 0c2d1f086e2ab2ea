#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small videos for tests: stretches of one colour each, under a steady tone
// that lasts as long as the pictures.
struct ColourStretch {
    std::uint32_t rgb;  // 0xRRGGBB
    double seconds;
};

inline constexpr int testVideoFramesPerSecond = 10;
inline constexpr int testVideoSampleRate = 48000;

std::vector<std::uint8_t> colourVideo(const std::vector<ColourStretch>& stretches,
                                      double toneHertz = 440.0);
double lengthOf(const std::vector<ColourStretch>& stretches);

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
