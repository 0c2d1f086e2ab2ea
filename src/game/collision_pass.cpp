#include "game/collision_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "entities/entity_type.h"

namespace {

enum class HealthRule { None, BothAlive, OuterAlive, InnerAlive };
enum class Calls { OuterOnly, OuterThenInner };

struct PairStep {
    PoolKind inner;
    HealthRule health;
    // Circle: circlesTouch; Box: circleTouchesBox, the inner member the box.
    Footprint shape;
    Calls calls;
    bool skipSameIndex;
};

struct Pass {
    PoolKind outer;
    std::span<const PairStep> steps;
};

using enum PoolKind;
using enum HealthRule;
using enum Footprint;
using enum Calls;

constexpr PairStep playerSteps[] = {
    {Players, BothAlive, Circle, OuterOnly, true},
    {Enemies, BothAlive, Circle, OuterThenInner, false},
    {PickupsAndBosses, OuterAlive, Circle, OuterThenInner, false},
    {Buildings, OuterAlive, Circle, OuterThenInner, false},
    {Hazards, None, Circle, OuterThenInner, false},
    {Gates, None, Box, OuterThenInner, false},
    {Obstacles, None, Box, OuterThenInner, false},
    {Transitions, None, Box, OuterThenInner, false},
};

constexpr PairStep enemySteps[] = {
    {Enemies, None, Circle, OuterOnly, true},    {Buildings, None, Circle, OuterThenInner, false},
    {Gates, None, Box, OuterThenInner, false},   {Obstacles, None, Box, OuterThenInner, false},
    {Hazards, None, Box, OuterThenInner, false},
};

constexpr PairStep pickupAndBossSteps[] = {
    {Enemies, None, Circle, OuterThenInner, false},
    {Buildings, None, Circle, OuterThenInner, false},
    {Gates, None, Box, OuterThenInner, false},
    {Obstacles, None, Box, OuterThenInner, false},
};

constexpr PairStep projectileSteps[] = {
    {Obstacles, None, Box, OuterThenInner, false},
    {Gates, None, Box, OuterThenInner, false},
    {PickupsAndBosses, None, Circle, OuterThenInner, false},
    {Enemies, InnerAlive, Circle, OuterThenInner, false},
    {Buildings, InnerAlive, Circle, OuterThenInner, false},
    {Players, InnerAlive, Circle, OuterThenInner, false},
};

constexpr Pass passes[] = {
    {Players, playerSteps},
    {Enemies, enemySteps},
    {PickupsAndBosses, pickupAndBossSteps},
    {Projectiles, projectileSteps},
};

// Ships and buildings keep their hit points in different places.
float healthOf(const StaticEntity& e) {
    if (isBuildingType(e.getType())) {
        return static_cast<const Building&>(e).getHealth();
    }
    return static_cast<const DynamicEntity&>(e).getHealth();
}

bool alive(const StaticEntity& e) {
    return healthOf(e) > 0.0f;
}

bool healthAllows(HealthRule rule, const StaticEntity& outer, const StaticEntity& inner) {
    switch (rule) {
        case BothAlive:
            return alive(outer) && alive(inner);
        case OuterAlive:
            return alive(outer);
        case InnerAlive:
            return alive(inner);
        case None:
            break;
    }
    return true;
}

// Where a circle lies against an entity's box in the x-z plane: the box in the
// world, how far the centre lies outside it along x and z (0 inside), and
// whether the circle reaches it.
struct BoxReach {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    float dx = 0, dz = 0;
    float squaredDistance = 0;
    bool touches = false;
};

BoxReach boxReach(const Vector3& centre, float radius, const StaticEntity& b) {
    const EntityBounds box = b.getBounds();
    const Vector3& at = b.getPosition();
    BoxReach reach;
    reach.minX = box.boxMin.x + at.x;
    reach.minZ = box.boxMin.z + at.z;
    reach.maxX = box.boxMax.x + at.x;
    reach.maxZ = box.boxMax.z + at.z;
    auto offset = [](float c, float lo, float hi) {
        if (lo > c) {
            return c - lo;
        }
        if (c > hi) {
            return c - hi;
        }
        return 0.0f;
    };
    reach.dx = offset(centre.x, reach.minX, reach.maxX);
    reach.dz = offset(centre.z, reach.minZ, reach.maxZ);
    const float s = reach.dx * reach.dx + reach.dz * reach.dz;
    reach.squaredDistance = s;
    reach.touches = !(s > radius * radius || std::isnan(s));
    return reach;
}

// A centre inside the box (or on its edge) has no push direction: it leaves
// through the nearest side instead.
void pushOutThroughNearestSide(StaticEntity& c, float minX, float minZ, float maxX, float maxZ,
                               float r) {
    const Vector3& p = c.getPosition();
    const float toSide[4] = {p.x - minX, maxX - p.x, p.z - minZ, maxZ - p.z};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (toSide[i] < toSide[nearest]) {
            nearest = i;
        }
    }
    Vector3 moved = p;
    switch (nearest) {
        case 0:
            moved.x = minX - r;
            break;
        case 1:
            moved.x = maxX + r;
            break;
        case 2:
            moved.z = minZ - r;
            break;
        default:
            moved.z = maxZ + r;
            break;
    }
    c.setPosition(moved);
}

}  // namespace

bool circlesTouch(const StaticEntity& a, const StaticEntity& b) {
    if (a.isInactive() || b.isInactive()) {
        return false;
    }
    const float dx = a.getPosition().x - b.getPosition().x;
    const float dz = a.getPosition().z - b.getPosition().z;
    const float r = a.getBounds().radius + b.getBounds().radius;
    return dx * dx + dz * dz < r * r;
}

bool circleTouchesBox(StaticEntity& c, const StaticEntity& b) {
    if (c.isInactive() || b.isInactive()) {
        return false;
    }
    const float r = c.getBounds().radius;
    const BoxReach reach = boxReach(c.getPosition(), r, b);
    if (!reach.touches) {
        return false;
    }
    const float s = reach.squaredDistance;
    if (s == 0.0f) {
        pushOutThroughNearestSide(c, reach.minX, reach.minZ, reach.maxX, reach.maxZ, r);
        return true;
    }
    const float dist = std::sqrt(s);
    const Vector3& p = c.getPosition();
    c.setPosition({p.x + (r - dist) * reach.dx / dist, p.y, p.z + (r - dist) * reach.dz / dist});
    return true;
}

bool circleReachesBox(const Vector3& centre, float radius, const StaticEntity& b) {
    return boxReach(centre, radius, b).touches;
}

namespace {

// Where an entity is and how big, as the grids index it.
struct Shape {
    Vector3 at;
    EntityBounds bounds;

    explicit Shape(const StaticEntity& e) : at(e.getPosition()), bounds(e.getBounds()) {}
    bool operator==(const Shape& o) const {
        return at == o.at && bounds.boxMin == o.bounds.boxMin && bounds.boxMax == o.bounds.boxMax &&
               bounds.radius == o.bounds.radius;
    }
};

// Whether the pair touched, after its collide calls. The grids hear of each
// member whose calls moved or reshaped it.
bool collidePair(const PairStep& step, PoolKind outerKind, std::size_t i, StaticEntity& outer,
                 StaticEntity& inner, std::size_t j, PairFinder& finder) {
    if (!healthAllows(step.health, outer, inner)) {
        return false;
    }
    const bool touching =
        step.shape == Circle ? circlesTouch(outer, inner) : circleTouchesBox(outer, inner);
    if (!touching) {
        return false;
    }
    const Shape outerWas(outer);
    const Shape innerWas(inner);
    outer.collide(&inner);
    if (step.calls == OuterThenInner) {
        inner.collide(&outer);
    }
    // The box test may have pushed the outer member before its calls.
    if (step.shape == Box || !(Shape(outer) == outerWas)) {
        finder.touched(outerKind, i);
    }
    if (!(Shape(inner) == innerWas)) {
        finder.touched(step.inner, j);
    }
    return true;
}

// What the candidates of one step were found for. They hold for the rest of
// the walk while the outer circle stays within the square they were found
// around and nothing was added or placed through the world.
struct CandidatesFor {
    Vector3 at;
    float reach = 0;
    std::uint64_t revision = 0;
    std::size_t innerSize = 0;

    bool stillHold(const StaticEntity& outer, const EntityPools& pools, PoolKind inner) const {
        const Vector3& now = outer.getPosition();
        const float radius = std::fabs(outer.getBounds().radius);
        return pools.revision == revision && pools[inner].size() == innerSize &&
               std::fabs(now.x - at.x) + radius <= reach &&
               std::fabs(now.z - at.z) + radius <= reach;
    }
};

// One step for one outer member, in pool order from the front. A touching
// pair's calls may move the outer member: the candidates are then found
// again from the next index on, with room to spare, so that a circle pushed
// a little at a time through a pile of boxes looks them up once more rather
// than once per box. An inactive outer member can touch nothing more.
void runStep(EntityPools& pools, PoolKind outerKind, std::size_t i, const PairStep& step,
             PairFinder& finder) {
    StaticEntity& outer = *pools[outerKind][i];
    if (pools[step.inner].empty()) {
        return;
    }
    std::size_t from = 0;
    float margin = 0.0f;
    while (!outer.isInactive()) {
        // The grid looks as far as the radius's size, whatever its sign.
        const float radius = std::fabs(outer.getBounds().radius);
        const CandidatesFor found{outer.getPosition(), radius + margin, pools.revision,
                                  pools[step.inner].size()};
        const Candidates candidates = finder.find(step.inner, step.shape, outer, from, margin);
        bool findAgain = false;
        for (std::size_t n = 0; n < candidates.size() && !findAgain; ++n) {
            const std::size_t j = candidates[n];
            if ((step.skipSameIndex && i == j) ||
                !collidePair(step, outerKind, i, outer, *pools[step.inner][j], j, finder)) {
                continue;
            }
            if (outer.isInactive()) {
                return;
            }
            if (!found.stillHold(outer, pools, step.inner)) {
                from = j + 1;
                margin = std::max(std::fabs(outer.getBounds().radius), 1.0f);
                findAgain = true;
            }
        }
        if (!findAgain) {
            return;
        }
    }
}

}  // namespace

void CollisionPass::run(EntityPools& pools, BroadPhase broadPhase) {
    finder_.startPass(pools, broadPhase);
    for (const Pass& pass : passes) {
        EntityPool& outerPool = pools[pass.outer];
        for (std::size_t i = 0; i < outerPool.size(); ++i) {
            for (const PairStep& step : pass.steps) {
                runStep(pools, pass.outer, i, step, finder_);
            }
        }
    }
}

void runCollisionPass(EntityPools& pools, BroadPhase broadPhase) {
    CollisionPass().run(pools, broadPhase);
}
