#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

using Pixel = std::array<int, 4>;

// A window on the offscreen driver with a device drawing into a small back
// buffer; the window has the back buffer's size unless given another.
class DeviceTest : public testing::Test {
  protected:
    explicit DeviceTest(int width = 64, int height = 48, int windowWidth = 0, int windowHeight = 0)
        : width(width),
          height(height),
          windowWidth(windowWidth > 0 ? windowWidth : width),
          windowHeight(windowHeight > 0 ? windowHeight : height) {}

    const int width;
    const int height;
    const int windowWidth;
    const int windowHeight;

    void SetUp() override {
        registerWindowClass(className, defaultWindowProcedure, "");
        WindowDesc desc;
        desc.className = className;
        desc.title = "device test";
        desc.width = windowWidth;
        desc.height = windowHeight;
        window_ = createWindow(desc, nullptr);
        ASSERT_NE(window_, nullptr) << "no window on this display";
        PresentParameters parameters;
        parameters.backBufferWidth = width;
        parameters.backBufferHeight = height;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = Format::D24S8;
        parameters.presentOnRetrace = false;
        ASSERT_EQ(createDevice(window_, parameters, device_), deviceOk);
    }

    void TearDown() override {
        device_.reset();
        destroyWindow(window_);
        unregisterWindowClass(className);
    }

    Pixel pixel(int x, int y) {
        if (frame_.empty()) {
            int w = 0;
            int h = 0;
            device_->readBackBuffer(frame_, w, h);
        }
        const std::uint8_t* p = &frame_[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Forget the last read, after drawing more.
    void redraw() { frame_.clear(); }

    static constexpr const char* className = "DeviceTest";
    WindowHandle window_ = nullptr;
    std::unique_ptr<Device> device_;
    std::vector<std::uint8_t> frame_;
};

// Colour within a tolerance per channel (RGB only unless alpha given).
MATCHER_P2(NearColour, expected, tolerance, "") {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(arg[i] - expected[i]) > tolerance) {
            return false;
        }
    }
    return true;
}
