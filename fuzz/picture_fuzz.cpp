#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Picture picture;
    std::string error;
    if (decodePicture(std::span<const std::uint8_t>(data, size), picture, error) &&
        picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
        __builtin_trap();
    }
    return 0;
}
