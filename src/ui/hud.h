#pragma once

#include <cstdint>
#include <memory>

class Device;
class Font;
class Player;
class VertexBuffer;

// What the HUD shows of one player.
struct HudPlayerStatus {
    float health = 0.0f;   // a full bottle is tuning::fullHealth
    float stamina = 0.0f;  // a full bottle is tuning::fullStamina
    int kills = 0;
    bool hasKey = false;
    bool hasRam = false;
    int weaponKind = 0;  // of the special-weapon mount; 0 when it is empty
    std::uint16_t ammo = 0;
    // Seconds until a sunk ship comes back; 0 while it is afloat.
    float respawnSeconds = 0.0f;
};

HudPlayerStatus hudStatusOf(Player& player);

// Each player's status over the 3D scene: player 1 on the left edge, player 2
// mirrored on the right; the win picture over everything once won.
class Hud {
  public:
    // Without a device nothing is created and nothing is ever drawn.
    Hud(std::uint16_t width, std::uint16_t height, Device* device);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Draws nothing if the device or either player is null.
    void draw(Device* device, Player* player1, Player* player2);
    void draw(Device& device, const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void setWon(bool won) { won_ = won; }
    bool isWon() const { return won_; }
    // Frees the vertex buffer and the fonts; a second call does nothing.
    void release();

  private:
    void moveFillTops(const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawIcons(Device& device, const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawFill(Device& device, const char* maskTexture, int firstFillQuad);
    void drawNumbers(const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawCountdown(float seconds, float centreX);
    void drawWinScreen(Device& device);

    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> countdownFont_;
    std::uint16_t width_ = 0;
    bool won_ = false;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
};
