#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes bytes to path, making its folders; on failure prints one line naming
// the file and returns false.
bool writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Little-endian appenders for the binary formats.
void put8(std::vector<std::uint8_t>& out, std::uint32_t value);
void put16(std::vector<std::uint8_t>& out, std::uint32_t value);
void put32(std::vector<std::uint8_t>& out, std::uint32_t value);
void putFloat(std::vector<std::uint8_t>& out, float value);
