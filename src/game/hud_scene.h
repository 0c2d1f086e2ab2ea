#pragma once

#include <array>

#include "render/screen_projection.h"
#include "ui/screen_quad.h"

// What the HUD shows of the world around the players' status: whether
// something to sail round lies under either half, the way to the stage's
// exit, and the guards that keep a gate shut.
struct HudScene {
    static constexpr int maxGuards = 16;

    // Under player 1's half, player 2's.
    bool covered[2] = {false, false};
    bool hasExit = false;
    // On the screen the exit is marked where it is; off it, the way to it
    // from the screen's centre is.
    bool exitOnScreen = false;
    ScreenPoint exit;
    ScreenPoint exitBearing;
    // Over each guard still afloat of each gate still closed.
    std::array<ScreenPoint, maxGuards> guards{};
    int guardCount = 0;
};

class GameWorld;

// The scene as the screen shows the world; areas are the HUD's two halves.
HudScene hudSceneOf(const GameWorld& world, const ScreenProjection& screen,
                    const ScreenRect (&areas)[2]);
