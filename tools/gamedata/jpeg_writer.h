#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// A baseline JPEG of the picture's colours (alpha is dropped).
std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality);
