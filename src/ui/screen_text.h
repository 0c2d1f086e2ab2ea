#pragma once

#include <cstdint>
#include <memory>
#include <string>

class D3DFont;
class Device;

// Words written with the game's font over the pictures of a screen of the
// given size: the menu's 800 by 600, or the game's.
class ScreenText {
  public:
    struct Colour {
        std::uint8_t red, green, blue;
    };
    static constexpr Colour plain{240, 240, 235};
    static constexpr Colour heading{255, 210, 80};
    static constexpr Colour chosen{255, 120, 40};

    // Without a device nothing is written.
    explicit ScreenText(Device* device, std::uint16_t width = 800, std::uint16_t height = 600,
                        std::uint16_t size = 24);
    ~ScreenText();
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    void write(int x, int y, const std::string& text, Colour colour = plain);
    // Centred on x.
    void writeCentred(int x, int y, const std::string& text, Colour colour = plain);

  private:
    std::unique_ptr<D3DFont> font_;
};
