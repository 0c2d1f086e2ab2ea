#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// An icon file with one 32-bit bitmap entry per picture, each with its
// transparency mask taken from alpha.
std::vector<std::uint8_t> encodeIco(const std::vector<Image>& pictures);
