#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/hud_scene.h"
#include "ui/screen_quad.h"

class Device;
class Font;
class HudMarks;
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
// mirrored on the right, each half on a plate in its ship's colour; the way
// to the exit and the guards of the gates still shut; the win picture over
// everything once won. A half fades to half strength while something to
// sail round lies under it.
class Hud {
  public:
    // Without a device nothing is created and nothing is ever drawn.
    Hud(std::uint16_t width, std::uint16_t height, Device* device);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Draws nothing if the device or either player is null.
    void draw(Device* device, Player* player1, Player* player2, const HudScene& scene);
    void draw(Device& device, const HudPlayerStatus& player1, const HudPlayerStatus& player2,
              const HudScene& scene = {});
    // Player 1's half of the screen, player 2's.
    const ScreenRect (&halves() const)[2] { return halves_; }
    void setWon(bool won) { won_ = won; }
    bool isWon() const { return won_; }
    // Frees the vertex buffer and the fonts; a second call does nothing.
    void release();

  private:
    // The fills' tops and every quad's strength, under one lock.
    void writeFrame(const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawIcons(Device& device, const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawFill(Device& device, const char* maskTexture, int firstFillQuad);
    void drawNumbers(const HudPlayerStatus& player1, const HudPlayerStatus& player2);
    void drawCountdown(float seconds, float centreX, float strength);
    void drawWayMarks(Device& device, const HudScene& scene);
    void drawWinScreen(Device& device);
    // Where its picture shows, of the texture bound to stage 0.
    void drawShown(Device& device, int quad);

    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> countdownFont_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    bool won_ = false;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    // As built into the buffer; the fills' top edges move in the buffer only.
    std::vector<ScreenQuad> quads_;
    std::unique_ptr<HudMarks> marks_;
    ScreenRect halves_[2] = {};
    // 1 at full strength; each half eases towards its target a little each frame.
    float strength_[2] = {1.0f, 1.0f};
    // Each quad's own colour, whose alpha the strength scales.
    std::array<std::uint32_t, 15> diffuse_{};
    // The weapon icons this frame shows, or null.
    const char* weaponIcons_[2] = {nullptr, nullptr};
};
