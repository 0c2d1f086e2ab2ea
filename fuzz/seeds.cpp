// Writes small seeds for the picture and video targets, of kinds or sizes the
// game data lacks: a video of a few frames with sound, and one small picture
// in each of JPEG, PNG, BMP and TGA. fuzz_seeds FOLDER
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "avi_writer.h"
#include "formats/png_writer.h"
#include "image.h"
#include "jpeg_writer.h"
#include "output_file.h"
#include "platform/files/report.h"

namespace {

constexpr int side = 16;

// A picture with some colour and alpha in it, so that no decoder's path is
// left out for want of either.
Image picture(int frame) {
    Image image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.set(
                x, y,
                {static_cast<std::uint8_t>(x * 16 + frame * 80), static_cast<std::uint8_t>(y * 16),
                 128, static_cast<std::uint8_t>(255 - x * 8)});
        }
    }
    return image;
}

bool writeVideo(const std::string& path) {
    constexpr int frames = 3;
    constexpr int framesPerSecond = 10;
    SoundTrack sound;
    sound.sampleRate = 8000;
    for (int i = 0; i < sound.sampleRate * frames / framesPerSecond; ++i) {
        const auto sample = static_cast<std::int16_t>((i % 40 - 20) * 800);
        sound.samples.insert(sound.samples.end(), {sample, sample});
    }
    AviWriter writer(side, side, framesPerSecond, sound);
    std::vector<std::uint8_t> bytes;
    for (int frame = 0; frame < frames; ++frame) {
        if (!writer.addFrame(picture(frame).rgba().data())) {
            reportFault(path, writer.error());
            return false;
        }
    }
    if (!writer.finish(bytes)) {
        reportFault(path, writer.error());
        return false;
    }
    return writeOutputFile(path, bytes);
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const Image image = picture(0);
    const std::uint8_t* rgba = image.rgba().data();
    std::vector<std::uint8_t> bmp;
    std::vector<std::uint8_t> tga;
    stbi_write_bmp_to_func(append, &bmp, side, side, 4, rgba);
    stbi_write_tga_to_func(append, &tga, side, side, 4, rgba);
    const bool ok = writeVideo(folder + "video.avi") &&
                    writeOutputFile(folder + "picture.jpg", encodeJpeg(image, 75)) &&
                    writeOutputFile(folder + "picture.png", encodePng(side, side, rgba)) &&
                    writeOutputFile(folder + "picture.bmp", bmp) &&
                    writeOutputFile(folder + "picture.tga", tga);
    return ok ? 0 : 1;
}
