#include "render/d3d_render_window.h"

#include <cstdlib>

#include "formats/asset_catalogue.h"
#include "platform/files/report.h"
#include "platform/win32/messages.h"
#include "util/message_box_reporter.h"

namespace {

WindowlessVideoControl* videoControl = nullptr;

[[noreturn]] void reportAndExit(const char* text, std::uint32_t code, bool withCode) {
    MessageBoxReporter& reporter = messageBoxReporter();
    reporter.caption() << "Error";
    reporter << text;
    if (withCode) {
        reporter << static_cast<int>(code);
    }
    reporter.show();
    std::exit(1);
}

}  // namespace

D3DRenderWindow::~D3DRenderWindow() {
    destroy();
}

D3DRenderWindow* D3DRenderWindow::fromHandle(WindowHandle window) {
    return static_cast<D3DRenderWindow*>(windowUserData(window));
}

void D3DRenderWindow::setVideoControl(WindowlessVideoControl* control) {
    videoControl = control;
}

Format D3DRenderWindow::chooseDepthFormat(std::uint16_t bits, Format backBuffer,
                                          bool (*supported)(Format),
                                          bool (*matches)(Format, Format)) {
    if (bits <= 16) {
        return Format::D16;
    }
    if (supported(Format::D24S8)) {
        return matches(backBuffer, Format::D24S8) ? Format::D24S8 : Format::D24X8;
    }
    return supported(Format::D32) ? Format::D32 : Format::D16;
}

void D3DRenderWindow::create(const EngineString& title, const WindowSettings& window,
                             const PresentSettings& presenting) {
    if (window_ != nullptr) {
        destroy();
    }
    const auto [width, height, bits, fullscreen, x, y, depthBuffer] = window;
    width_ = width;
    height_ = height;
    x_ = fullscreen ? 0 : x;
    y_ = fullscreen ? 0 : y;

    if (!registerWindowClass(title.c_str(), windowProcedure, assets::windowIcon)) {
        reportAndExit("Failed To Register The Window Class", 0, false);
    }
    WindowDesc desc;
    desc.className = title.c_str();
    desc.title = title.c_str();
    desc.width = width;
    desc.height = height;
    desc.fullscreen = fullscreen != 0;
    window_ = createWindow(desc, this);
    if (window_ == nullptr) {
        reportAndExit("Window Creation Error\n", lastError(), true);
    }
    showCursor(fullscreen == 0);

    title_ = title;
    depthBuffer_ = depthBuffer;
    fullscreen_ = fullscreen;
    bits_ = bits;

    parameters_ = PresentParameters();
    parameters_.backBufferWidth = width;
    parameters_.backBufferHeight = height;
    parameters_.backBufferFormat = bits > 16 ? Format::A8R8G8B8 : Format::R5G6B5;
    parameters_.backBufferCount = 1;
    parameters_.multiSampleType = int(presenting.multisampleType);
    parameters_.multiSampleQuality = int(presenting.multisampleQuality);
    parameters_.windowed = fullscreen == 0;
    parameters_.enableAutoDepthStencil = depthBuffer != 0;
    parameters_.autoDepthStencilFormat = chooseDepthFormat(
        bits, parameters_.backBufferFormat, depthStencilFormatSupported, depthStencilMatches);
    parameters_.fullScreenRefreshRate = fullscreen ? int(presenting.fullScreenRefreshRate) : 0;
    parameters_.presentOnRetrace = presenting.onRetrace;

    if (createDevice(window_, parameters_, device_) != deviceOk) {
        reportFault(title.c_str(), "no device for a " + std::to_string(int(width)) + "x" +
                                       std::to_string(int(height)) + " window; drawing is skipped");
        destroy();
        return;
    }
    device_->getRenderTarget(0, &backBuffer_);
    device_->getDepthStencilSurface(&depthSurface_);
    deviceReady_ = 1;
}

bool D3DRenderWindow::destroy() {
    backBuffer_ = nullptr;
    depthSurface_ = nullptr;
    device_.reset();
    showCursor(true);
    destroyWindow(window_);
    window_ = nullptr;
    const bool unregistered = unregisterWindowClass(title_.c_str());
    deviceReady_ = 0;
    active_ = 0;
    return unregistered;
}

void D3DRenderWindow::setSize(std::uint16_t width, std::uint16_t height) {
    width_ = width;
    height_ = height;
}

void D3DRenderWindow::clear() {
    if (device_) {
        device_->clear(clearTarget | clearZBuffer | clearStencil, clearColour_, clearDepth_, 0);
    }
}

RenderDeviceHandle D3DRenderWindow::getDevice() {
    return {1, device_.get()};
}

void D3DRenderWindow::present() {
    if (device_) {
        device_->present();
    }
}

std::int64_t D3DRenderWindow::windowProcedure(WindowHandle window, std::uint32_t message,
                                              std::uint64_t wParam, std::int64_t lParam) {
    if (message == msg::Create) {
        auto* self = reinterpret_cast<D3DRenderWindow*>(lParam);
        setWindowUserData(window, self);
        if (self != nullptr) {
            self->active_ = 1;
        }
        return 0;
    }
    D3DRenderWindow* self = fromHandle(window);
    if (self == nullptr) {
        return defaultWindowProcedure(window, message, wParam, lParam);
    }
    switch (message) {
        case msg::Size:
            self->minimised_ = wParam == sizeType::Minimized || wParam == sizeType::MaxHide;
            self->active_ = self->minimised_ ? 0 : 1;
            break;
        case msg::Activate:
            self->active_ = (wParam & 0xFFFF) != 0 ? 1 : 0;
            break;
        case msg::Paint:
            if (self->active_ && self->deviceReady_) {
                self->update();
            }
            if (videoControl != nullptr && self->backBuffer_ != nullptr) {
                DeviceContext* context = nullptr;
                const bool gotContext = self->backBuffer_->getDC(&context) == deviceOk;
                videoControl->repaintVideo(window, context);
                if (gotContext) {
                    self->backBuffer_->releaseDC(context);
                }
            }
            break;
        case msg::Close:
            destroyWindow(window);
            postQuitMessage(0);
            return 0;
        case msg::Destroy:
            // The context goes with the window; the device stays, inert, for those
            // who still hold it.
            if (self->device_) {
                self->device_->releaseContext();
            }
            break;
        case msg::GetMinMaxInfo: {
            auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
            if (info != nullptr) {
                info->minTrackWidth = 160;
                info->minTrackHeight = 120;
            }
            break;
        }
        case msg::DisplayChange:
            if (videoControl != nullptr) {
                videoControl->displayModeChanged();
            }
            break;
        case msg::SysCommand:
            if (wParam == sysCommand::ScreenSave || wParam == sysCommand::MonitorPower) {
                return 0;
            }
            break;
        case msg::EnterSizeMove:
            self->deviceReady_ = 0;
            break;
        case msg::ExitSizeMove:
            self->deviceReady_ = 1;
            break;
        default:
            break;
    }
    return defaultWindowProcedure(window, message, wParam, lParam);
}
