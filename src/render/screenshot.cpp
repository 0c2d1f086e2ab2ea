#include "render/screenshot.h"

#include <cstdint>
#include <vector>

#include "formats/png_writer.h"
#include "platform/d3d9/device.h"
#include "platform/files/report.h"
#include "platform/files/whole_file.h"

bool writeScreenshot(Device* device, const std::string& path) {
    if (device == nullptr || !device->isLive()) {
        reportFault(path, "no window left to take the screenshot from");
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    device->readBackBuffer(rgba, width, height);
    // The window shows the frame opaque, whatever alpha the drawing left behind.
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        rgba[alpha] = 255;
    }
    const std::vector<std::uint8_t> png = encodePng(width, height, rgba.data());
    std::string reason = "the picture cannot be encoded";
    if (png.empty() ||
        !replaceFile(path, {reinterpret_cast<const char*>(png.data()), png.size()}, reason)) {
        reportFault(path, "cannot write the image", reason);
        return false;
    }
    return true;
}
