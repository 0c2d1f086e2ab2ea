#include "game/sinking_look.h"

#include <algorithm>

#include "entities/ship.h"
#include "game/tuning.h"

namespace {

// Radians: nearly on its beam ends once it is gone.
constexpr float fullHeel = 1.45f;
constexpr float fullBowDown = 0.35f;
// How far below its hull's own depth a ship goes down by the time it is
// gone: under the sea bed (some 70 units down), masts and all, so that the
// floor hides it.
constexpr float depthPerRadius = 3.0f;
constexpr float depthBeyondRadius = 20.0f;

}  // namespace

DrawnPose drawnPoseOf(const Ship& ship) {
    const Vector3& at = ship.getPosition();
    const Quaternion& q = ship.getOrientation();
    if (ship.getHealth() > 0.0f && !ship.isInactive()) {
        return {at, q};
    }
    // How far down it has gone, 0 to 1; a ship that is gone lies at the bottom.
    const float sunk = ship.isInactive() ? 1.0f : std::clamp(at.y / tuning::sunkDepth, 0.0f, 1.0f);
    // Quick at first, as the water comes in, then settling.
    const float lean = 1.0f - (1.0f - sunk) * (1.0f - sunk);
    // Ships heel to one side or the other, the same ship always the same way.
    const float side = ship.getId() % 2 == 0 ? 1.0f : -1.0f;
    const Quaternion heeled = Quaternion(q.forward(), side * lean * fullHeel) *
                              Quaternion(q.right(), -lean * fullBowDown) * q;
    const float deeper = depthPerRadius * ship.getBounds().radius + depthBeyondRadius;
    return {{at.x, at.y - sunk * deeper, at.z}, heeled};
}
