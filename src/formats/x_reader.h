#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/x_file.h"

// Reads a mesh-hierarchy file in any of its encodings: text, binary, and the
// compressed form of either. On failure returns false with a one-line reason
// and leaves `out` unspecified; no input makes it read out of bounds.
bool readXFile(std::span<const std::uint8_t> bytes, XFile& out, std::string& error);
