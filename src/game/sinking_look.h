#pragma once

#include "math/quaternion.h"
#include "math/vector3.h"

class Ship;

// Where a ship is drawn. Afloat, where it is; sinking, it heels over and
// goes down by the bow, masts and all, over its sinking time, and once gone
// it lies on its side deep under the surface. Drawing only: the ship's own
// position and orientation are the game's and stay as they are.
struct DrawnPose {
    Vector3 position;
    Quaternion orientation;
};

DrawnPose drawnPoseOf(const Ship& ship);
