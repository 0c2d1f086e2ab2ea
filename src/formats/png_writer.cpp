#include "formats/png_writer.h"

#include <stb_image_write.h>

#include <cstdio>

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba, width * 4)) {
        out.clear();
    }
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    const std::vector<std::uint8_t> png = encodePng(width, height, rgba);
    std::FILE* file = png.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file != nullptr && std::fclose(file) != 0) {
        written = false;
    }
    return written;
}
