#include "render/d3d_font.h"

#include "platform/d3d9/device.h"
#include "platform/d3d9/screen_font.h"

D3DFont::D3DFont(Device* device, std::uint16_t screenWidth, std::uint16_t screenHeight)
    : Font(screenWidth, screenHeight), device_(device) {}

D3DFont::~D3DFont() = default;

std::int32_t D3DFont::create(const char* faceName, std::uint16_t height) {
    if (device_ == nullptr || faceName == nullptr) {
        return deviceNotAvailable;
    }
    const DeviceResult result = ScreenFont::create(*device_, height, faceName, font_);
    if (result >= 0) {
        lineHeight_ = height;
        created_ = 1;
    }
    return result;
}

int D3DFont::textWidth(const std::string& text) const {
    return font_ ? font_->textWidth(text.c_str()) : 0;
}

void D3DFont::print() {
    if (!created_) {
        return;
    }
    const TextRect rect{x_, y_, screenWidth_, screenHeight_};
    const std::uint32_t colour = std::uint32_t(colour_[3]) << 24 | std::uint32_t(colour_[0]) << 16 |
                                 std::uint32_t(colour_[1]) << 8 | std::uint32_t(colour_[2]);
    // A caller already inside a scene keeps it open.
    const bool ownScene = device_->beginScene() == deviceOk;
    font_->drawText(text_.c_str(), -1, rect, colour);
    if (ownScene) {
        device_->endScene();
    }
    newLine();
}
