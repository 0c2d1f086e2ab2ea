#pragma once

#include <cstdint>
#include <memory>

#include "ui/screen_text.h"

class Device;
class KeyBindings;
class VertexBuffer;

// The "Paused" picture over the stopped game: the game darkened, the word,
// and how to go on, with the keys as they are bound.
class PauseScreen {
  public:
    // Without a device it draws nothing.
    PauseScreen(Device* device, std::uint16_t width, std::uint16_t height);
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    void draw(const KeyBindings& keys);

  private:
    Device* device_;
    std::uint16_t width_;
    std::uint16_t height_;
    std::unique_ptr<VertexBuffer> shade_;
    ScreenText title_;
    ScreenText lines_;
};
