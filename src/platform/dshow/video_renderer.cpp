#include <utility>

#include "platform/d3d9/device.h"
#include "platform/dshow/video_player.h"

namespace {

std::function<void(Device&)>& pictureObserver() {
    static std::function<void(Device&)> observer;
    return observer;
}

constexpr std::uint32_t opaqueBlack = 0xFF000000;

}  // namespace

void setVideoPictureObserver(std::function<void(Device&)> observer) {
    pictureObserver() = std::move(observer);
}

bool VideoRenderer::setVideoPosition(const VideoRect& destination) {
    if (destination.right <= destination.left || destination.bottom <= destination.top) {
        return false;
    }
    destination_ = destination;
    return true;
}

void VideoRenderer::repaintVideo(DeviceContext& context) const {
    if (!rgba_.empty()) {
        context.drawImage(rgba_.data(), width_, height_, destination_.left, destination_.top,
                          destination_.right, destination_.bottom);
    }
}

void VideoRenderer::showPicture(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    device_.clear(clearTarget, opaqueBlack, 1.0f, 0);
    Surface* backBuffer = nullptr;
    DeviceContext* context = nullptr;
    if (device_.getRenderTarget(0, &backBuffer) == deviceOk &&
        backBuffer->getDC(&context) == deviceOk) {
        repaintVideo(*context);
        backBuffer->releaseDC(context);
    }
    device_.present();
    if (pictureObserver()) {
        pictureObserver()(device_);
    }
}
