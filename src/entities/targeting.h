#pragma once

#include "math/quaternion.h"
#include "math/vector3.h"

class GameWorld;
class StaticEntity;

// Form A lets a missing or dead player 1 hand the search to player 2; form B
// keeps player 1's distance as the bar player 2 must beat.
enum class TargetSearch { FormA, FormB };

// Writes the nearest living player's id within sqrt(rangeSq) into targetId;
// never clears it.
void findPlayerTarget(GameWorld& world, TargetSearch form, const Vector3& position, float rangeSq,
                      int& targetId);

// The hunted entity while it is still in play and no farther than
// sqrt(rangeSq) from the hunter; otherwise null, with targetId cleared.
StaticEntity* keepTarget(GameWorld& world, const Vector3& from, float rangeSq, int& targetId);

// The shortest rotation turning direction a into b; the identity when either
// has no direction, so a target at the muzzle keeps every state finite.
Quaternion rotationBetween(Vector3 a, Vector3 b);

// The unit vector from one point towards another; false when they coincide.
bool directionBetween(const Vector3& from, const Vector3& to, Vector3& out);
