#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Small texture files made on the spot: an uncompressed DDS of one colour.
inline std::vector<std::uint8_t> solidDds(int width, int height, std::uint32_t argb) {
    std::vector<std::uint8_t> out(128, 0);
    auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
    std::memcpy(out.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x100F);
    put(12, std::uint32_t(height));
    put(16, std::uint32_t(width));
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1000);
    for (int i = 0; i < width * height; ++i) {
        const std::size_t at = out.size();
        out.resize(at + 4);
        std::memcpy(&out[at], &argb, 4);
    }
    return out;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
