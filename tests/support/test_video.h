#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avi_writer.h"

// Small videos for tests: stretches of one colour each, each under a steady
// tone of its own.
struct ColourStretch {
    std::uint32_t rgb;  // 0xRRGGBB
    double seconds;
    double hertz = 440.0;
};

inline constexpr int testVideoFramesPerSecond = 10;
inline constexpr int testVideoSampleRate = 48000;

// How a video is made; a rate of 0 leaves the sound track out.
struct VideoForm {
    int framesPerSecond = testVideoFramesPerSecond;
    int sampleRate = testVideoSampleRate;
    AviCodecs codecs = {};
};

std::vector<std::uint8_t> colourVideo(const std::vector<ColourStretch>& stretches,
                                      const VideoForm& form = {});
double lengthOf(const std::vector<ColourStretch>& stretches);

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
