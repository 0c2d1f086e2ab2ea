#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a baseline or progressive JPEG to top-down RGBA. False with a reason
// in error for a damaged or truncated file, refused at its first fault, and for
// a size past the picture limits, refused from its header.
bool decodeJpeg(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>& rgba, std::string& error);
