#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/ico.h"

// True when the data starts with the PNG signature.
bool looksLikePng(std::span<const std::uint8_t> data);

// Decodes a non-interlaced PNG of any colour type and bit depth into RGBA 8.
bool decodePngImage(std::span<const std::uint8_t> png, IconImage& out, std::string& error);
