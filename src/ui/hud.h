#pragma once

#include <cstdint>
#include <memory>

class Device;
class Font;
class Player;
class VertexBuffer;

// Each player's status over the 3D scene: player 1 on the left edge, player 2
// mirrored on the right; the win picture over everything once won.
class Hud {
  public:
    Hud(std::uint16_t width, std::uint16_t height, Device* device);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Draws nothing if the device or either player is null.
    void draw(Device* device, Player* player1, Player* player2);
    void setWon(bool won) { won_ = won; }
    bool isWon() const { return won_; }
    // Frees the vertex buffer and the font; a second call does nothing.
    void release();

  private:
    std::unique_ptr<Font> font_;
    std::uint16_t width_ = 0;
    bool won_ = false;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
};
