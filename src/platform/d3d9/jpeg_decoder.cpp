#include "platform/d3d9/jpeg_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "formats/picture_limits.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->escape, 1);
}

// A warning (a file cut short, damaged data) ends the decoding at once: the
// rest of such a file is not worth the time.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) {
        onError(info);
    }
}

// Only C state lives in this frame, so leaving it by longjmp skips no destructor.
bool decodeInto(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>& rgba, char* error) {
    jpeg_decompress_struct info;
    ErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.emit_message = onMessage;
    manager.message[0] = '\0';
    if (setjmp(manager.escape)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(error, JMSG_LENGTH_MAX, "%s", manager.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!pictureSizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(error, JMSG_LENGTH_MAX, "picture too large (%ux%u)",
                      unsigned(info.image_width), unsigned(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + std::size_t(info.output_scanline) * std::size_t(width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>& rgba, std::string& error) {
    char message[JMSG_LENGTH_MAX] = {};
    if (!decodeInto(bytes, size, width, height, rgba, message)) {
        error = message;
        return false;
    }
    return true;
}
