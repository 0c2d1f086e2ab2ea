#pragma once

#include <cstdint>
#include <memory>
#include <string>

class D3DFont;
class Device;

// Words the menu writes with the game's font over its pictures, in the
// menu's 800 by 600 pixels.
class MenuText {
  public:
    struct Colour {
        std::uint8_t red, green, blue;
    };
    static constexpr Colour plain{240, 240, 235};
    static constexpr Colour heading{255, 210, 80};
    static constexpr Colour chosen{255, 120, 40};

    // Without a device nothing is written.
    explicit MenuText(Device* device);
    ~MenuText();
    MenuText(const MenuText&) = delete;
    MenuText& operator=(const MenuText&) = delete;

    void write(int x, int y, const std::string& text, Colour colour = plain);
    // Centred on x.
    void writeCentred(int x, int y, const std::string& text, Colour colour = plain);
    void release();

  private:
    std::unique_ptr<D3DFont> font_;
};
