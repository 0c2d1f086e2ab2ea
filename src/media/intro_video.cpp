#include "media/intro_video.h"

#include "platform/d3d9/device.h"
#include "platform/dshow/video_player.h"

namespace {

constexpr int eventTimeoutMilliseconds = 5;

}  // namespace

IntroVideo::IntroVideo() = default;

IntroVideo::~IntroVideo() {
    shutdown();
}

bool IntroVideo::init(WindowHandle window, const VideoRectangle& destination) {
    shutdown();
    graph_ = std::make_unique<VideoGraph>();
    D3DRenderWindow* target = window != nullptr ? D3DRenderWindow::fromHandle(window) : nullptr;
    Device* device = target != nullptr ? target->getDevice().device : nullptr;
    if (device != nullptr && device->isLive()) {
        windowlessControl_ = std::make_unique<VideoRenderer>(*device);
        graph_->addRenderer(windowlessControl_.get());
        D3DRenderWindow::setVideoControl(&repaint_);
        ready_ = windowlessControl_->setVideoPosition(
            {destination.left, destination.top, destination.right, destination.bottom});
    }
    if (!ready_) {
        shutdown();
    }
    return ready_;
}

bool IntroVideo::play(const std::string& fileName) {
    if (!ready_ || !graph_->renderFile(fileName)) {
        return false;
    }
    graph_->run();
    running_ = true;
    return true;
}

void IntroVideo::waitForCompletion() {
    if (!ready_ || !running_) {
        return;
    }
    // A stalled file ends the wait as its end would.
    while (graph_->getEvent(eventTimeoutMilliseconds) == VideoEvent::None) {
    }
    graph_->stopWhenReady();
    running_ = false;
}

void IntroVideo::shutdown() {
    running_ = false;
    if (windowlessControl_) {
        D3DRenderWindow::setVideoControl(nullptr);
    }
    graph_.reset();
    windowlessControl_.reset();
    ready_ = false;
}

void IntroVideo::WindowRepaint::repaintVideo(WindowHandle, DeviceContext* context) {
    if (context != nullptr && video_.windowlessControl_) {
        video_.windowlessControl_->repaintVideo(*context);
    }
}

// The device scales the back buffer to whatever the display became.
void IntroVideo::WindowRepaint::displayModeChanged() {}
