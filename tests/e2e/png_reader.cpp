#include "png_reader.h"

#include <stb_image.h>

bool readScreenshotPng(const std::string& bytes, RgbaImage& out, std::string& error) {
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                              &out.width, &out.height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return false;
    }
    out.rgba.assign(pixels, pixels + std::size_t(out.width) * std::size_t(out.height) * 4);
    stbi_image_free(pixels);
    return true;
}
