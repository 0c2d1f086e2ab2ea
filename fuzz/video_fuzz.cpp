#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dshow/picture_reader.h"
#include "platform/dshow/sound_reader.h"

// Reads every picture and all the sound the way the intro does, in small
// steps; a reader that stops ending would show as a time-out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int packetBudget = 8;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::string error;
    PictureReader pictures;
    if (pictures.open(bytes, error)) {
        VideoPicture picture;
        while (pictures.next(picture, packetBudget) != ReadResult::End) {
        }
    }
    SoundReader sound;
    if (sound.open(bytes, error)) {
        std::vector<std::int16_t> samples;
        while (sound.next(samples, packetBudget) != ReadResult::End) {
        }
    }
    return 0;
}
