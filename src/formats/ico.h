#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

// The picture of one icon entry.
using IconImage = Picture;

// Decodes the entry of an .ico file best suited to a size by size picture: the
// exact size with the most colours, else the nearest larger, else the largest.
// The picture keeps the entry's own size. Entries are bitmaps (1, 4, 8, 24 or
// 32 bits with their transparency mask) or PNG. On failure returns false and
// error says why.
bool decodeIcon(std::span<const std::uint8_t> file, int size, IconImage& out, std::string& error);
