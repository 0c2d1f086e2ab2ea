#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// A video file of one motion-JPEG stream, every frame a key frame.
std::vector<std::uint8_t> encodeMjpegAvi(const std::vector<Image>& frames, int framesPerSecond);
