#pragma once

#include <vector>

#include "sea_grid.h"

class Player;

// The keyboard of one player ship, by virtual-key code.
struct HelmKeys {
    int thrust, left, right, starboard, port, special, boost;
};
// Player 1 then player 2, as the game reads them.
extern const HelmKeys helmKeysOf[2];

// What one ship is to do this frame.
struct HelmOrder {
    SeaPoint steerTo;
    // No thrust: the ship drifts to a stop.
    bool hold = false;
    bool boost = false;
    bool starboard = false;
    bool port = false;
    bool special = false;
};

// Keys that turn the ship towards the point with the rudder it has now, and
// carry out the rest of the order.
std::vector<int> helmKeys(Player& ship, int which, const HelmOrder& order);

// The ship's heading as the level format gives headings: forward is
// (-sin h, -cos h) on x and z.
float headingOf(const Player& ship);
// The heading that points from one point to another.
float headingTowards(SeaPoint from, SeaPoint to);
// An angle brought into (-pi, pi].
float wrapAngle(float a);
