#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/ico.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IconImage image;
    std::string error;
    for (int wanted : {16, 32}) {
        decodeIcon(std::span<const std::uint8_t>(data, size), wanted, image, error);
    }
    return 0;
}
