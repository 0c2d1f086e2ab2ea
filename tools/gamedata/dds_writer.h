#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// An uncompressed A8R8G8B8 texture file of one level, rows top-down.
std::vector<std::uint8_t> encodeDds(const Image& image);
