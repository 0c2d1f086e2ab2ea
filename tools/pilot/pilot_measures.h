#pragma once

#include <cmath>

#include "entities/boss_buildings.h"
#include "entities/building.h"
#include "entities/entity_type.h"
#include "game/tuning.h"
#include "sea_grid.h"

// The pilot's measures of the sea and of what is on it.
namespace pilot {

// Frames between looks at the whole stage.
inline constexpr int surveyEvery = 30;
// How far a broadside carries: a cannon ball's speed times its life.
inline constexpr float broadsideReach = 195.0f;
// Below this a ship turns aside for a health crate.
inline constexpr float lowHealth = 180.0f;
// Ways end this close to a crate; the ship sails the rest straight at it.
inline constexpr float pickupReach = 50.0f;
// Ways to a gate to ram or unlock end this close; the ship sails the rest
// straight at it.
inline constexpr float gateApproach = 120.0f;
// How far from the other ship a ship may go: within the leash, with room.
inline constexpr float leashReach = tuning::leashDistance - 50.0f;

inline SeaPoint pointOf(const StaticEntity& e) {
    return {e.getPosition().x, e.getPosition().z};
}

inline float distance(SeaPoint a, SeaPoint b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Ships and buildings: what has hit points and fights.
inline bool isFighter(int type) {
    return isShipType(type) || isBuildingType(type);
}

// Only for fighters.
inline float healthOf(const StaticEntity& e) {
    if (isBuildingType(e.getType())) {
        return static_cast<const Building&>(e).getHealth();
    }
    return static_cast<const DynamicEntity&>(e).getHealth();
}

// The standing-off distance for circling a target and pounding it.
inline float circlingRadius(const StaticEntity& target) {
    switch (target.getType()) {
        case FortressType:
            // Within the sea fortress's reach of 200, the second ship too (45
            // further out); its berth leaves no room to stand off.
            return dynamic_cast<const Overboard*>(&target) != nullptr ? 140.0f : 190.0f;
        case IncinerateType:
            return 170.0f;
        default:
            return 130.0f;
    }
}

}  // namespace pilot
