#pragma once

#include <cstdint>
#include <memory>

#include "ui/screen_quad.h"

class Device;
class VertexBuffer;
struct HudScene;

// What the HUD draws untextured, from one small buffer rewritten every frame:
// each half's pennant in its ship's colour, the arrow to the stage's exit and
// the markers over the guards that keep a gate shut.
class HudMarks {
  public:
    // Without a buffer from the device nothing is drawn.
    explicit HudMarks(Device& device);
    ~HudMarks();
    HudMarks(const HudMarks&) = delete;
    HudMarks& operator=(const HudMarks&) = delete;

    // Under each half's bottles, flying inwards from the screen's edge, as a
    // ship's pennant flies from its mast head. Strength 1 is their own look;
    // less lets more of the world through.
    void drawPennants(Device& device, float screenWidth, const float (&strength)[2]);
    // The exit's arrow keeps off the halves; a screen of this size.
    void drawWayMarks(Device& device, const HudScene& scene, const ScreenRect (&halves)[2],
                      float width, float height);

  private:
    std::unique_ptr<VertexBuffer> buffer_;
};

// The ships' colours, ARGB: player 1's red sails and pennant, player 2's blue.
inline constexpr std::uint32_t shipColours[2] = {0xFFBE1C18, 0xFF1A40E6};
