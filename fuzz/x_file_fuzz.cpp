#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/x_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XFile file;
    std::string error;
    readXFile(std::span<const std::uint8_t>(data, size), file, error);
    return 0;
}
