#pragma once

#include "game/entity_pools.h"
#include "game/pair_finder.h"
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
// A collide call may change its two members in any way; any other entity it
// adds, places or reshapes must go through the world, which moves the pools'
// revision, or the grid will not see it. The pairs found depend only on the
// pools; the memory of the grids is kept for the next pass, so a steady frame
// allocates nothing.
class CollisionPass {
  public:
    void run(EntityPools& pools, BroadPhase broadPhase = BroadPhase::Grid);

  private:
    PairFinder finder_;
};

// One pass with memory of its own.
void runCollisionPass(EntityPools& pools, BroadPhase broadPhase = BroadPhase::Grid);
