#pragma once

#include "game/entity_pools.h"
#include "math/vector3.h"

class StaticEntity;

// Contact tests in the x-z plane. Both fail for an inactive member.
bool circlesTouch(const StaticEntity& a, const StaticEntity& b);
// c is the circle, b the box; a touching circle is pushed out until its edge
// meets the box, before any reaction to the contact.
bool circleTouchesBox(StaticEntity& c, const StaticEntity& b);
// Whether a circle of that radius at centre would touch b's box, as the pass
// tests it; nothing moves.
bool circleReachesBox(const Vector3& centre, float radius, const StaticEntity& b);

// The four passes over fixed pool pairs; every reaction happens in collide.
void runCollisionPass(EntityPools& pools);
