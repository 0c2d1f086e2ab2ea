#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3d9/device.h"
#include "platform/win32/window.h"
#include "render/render_system.h"

// What the window's paint and display-change handling asks of a playing video.
class WindowlessVideoControl {
  public:
    virtual ~WindowlessVideoControl() = default;
    virtual void repaintVideo(WindowHandle window, DeviceContext* context) = 0;
    virtual void displayModeChanged() = 0;
};

// The one operating-system window and its device.
class D3DRenderWindow : public RenderWindow {
  public:
    D3DRenderWindow() = default;
    ~D3DRenderWindow() override;

    void create(const EngineString& title, const WindowSettings& window,
                const PresentSettings& presenting) override;
    bool destroy() override;
    void setSize(std::uint16_t width, std::uint16_t height) override;
    void clear() override;
    RenderDeviceHandle getDevice() override;
    void present() override;

    WindowHandle getWindowHandle() const { return window_; }
    // The render window of a handle, from the user data its window procedure
    // stores; valid only for windows this class made.
    static D3DRenderWindow* fromHandle(WindowHandle window);
    bool isDeviceReady() const { return deviceReady_ != 0; }
    bool isMinimised() const { return minimised_; }
    const PresentParameters& getPresentParameters() const { return parameters_; }
    float getClearDepth() const { return clearDepth_; }
    std::uint32_t getClearColour() const { return clearColour_; }
    void setClearDepth(float z) { clearDepth_ = z; }
    void setClearColour(std::uint32_t argb) { clearColour_ = argb; }

    // The video control the window's messages reach while the intro plays; null when none.
    static void setVideoControl(WindowlessVideoControl* control);

    // 16 bits take D16 unasked; 32 bits prefer D24S8 (the heads-up display needs
    // its stencil), then D24X8 where it does not go with the back buffer, then D32.
    static Format chooseDepthFormat(std::uint16_t bits, Format backBuffer,
                                    bool (*supported)(Format), bool (*matches)(Format, Format));

    static std::int64_t windowProcedure(WindowHandle window, std::uint32_t message,
                                        std::uint64_t wParam, std::int64_t lParam);

  private:
    WindowHandle window_ = nullptr;
    std::unique_ptr<Device> device_;
    std::uint8_t deviceReady_ = 0;
    bool minimised_ = false;
    PresentParameters parameters_;
    Surface* backBuffer_ = nullptr;
    Surface* depthSurface_ = nullptr;
    float clearDepth_ = 1.0f;
    std::uint32_t clearColour_ = 0xFF000000;
};
