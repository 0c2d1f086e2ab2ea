#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (decodeJpeg(data, size, width, height, rgba, error) &&
        rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        __builtin_trap();
    }
    return 0;
}
