/*
 * Reads arbitrary bytes as a DDS image and, if they are accepted, runs both decoders over each
 * level.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/dds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DdsImage image;
    std::string error;
    // Refused bytes are an ordinary outcome, so the error text goes unread and the input still
    // returns 0.
    if (readDds(data, size, image, error)) {
        for (const DdsLevel& level : image.levels) {
            decodeDdsLevel(image.format, level);
            decodeDdsLevelFloat(image.format, level);
        }
    }
    return 0;
}
