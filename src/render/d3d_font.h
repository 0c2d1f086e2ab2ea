#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/render_system.h"

class Device;
class ScreenFont;

// A font printing through the device's text drawing.
class D3DFont : public Font {
  public:
    D3DFont(Device* device, std::uint16_t screenWidth, std::uint16_t screenHeight);
    ~D3DFont() override;

    std::int32_t create(const char* faceName, std::uint16_t height) override;
    void print() override;
    // The width in pixels the text would take; 0 before create.
    int textWidth(const std::string& text) const;

  private:
    Device* device_;
    std::unique_ptr<ScreenFont> font_;
};
