#include "boss_reach.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "entities/boss_buildings.h"
#include "entities/building.h"
#include "entities/enemy.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "entities/weapon.h"
#include "game/game_world.h"
#include "stage_survey.h"

namespace {

constexpr float cellSize = 20.0f;
// A ball's collision circle (the "Bullet" template's).
constexpr float ballRadius = 2.0f;
// The frame a ball's life runs out on it is gone before it can hit.
constexpr float frameSeconds = 1.0f / 60.0f;

struct Boss {
    const StaticEntity* entity;
    float reach;
};

std::vector<Boss> bossesOf(const GameWorld& world) {
    std::vector<Boss> bosses;
    for (const auto& [id, e] : world.activeEntities()) {
        const int type = e->getType();
        if (type == FortressType || type == PotshotType) {
            bosses.push_back({e, std::sqrt(static_cast<const Building&>(*e).getRangeSq())});
        } else if (type == IncinerateType) {
            bosses.push_back({e, std::sqrt(static_cast<const Enemy&>(*e).getSightRangeSq())});
        }
    }
    return bosses;
}

SeaPoint pointOf(const StaticEntity& e) {
    return {e.getPosition().x, e.getPosition().z};
}

float distance(SeaPoint a, SeaPoint b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Whether the segment from a to b crosses the rectangle.
bool crosses(SeaPoint a, SeaPoint b, const SeaRect& r) {
    float low = 0.0f;
    float high = 1.0f;
    const float from[2] = {a.x, a.z};
    const float along[2] = {b.x - a.x, b.z - a.z};
    const float min[2] = {r.minX, r.minZ};
    const float max[2] = {r.maxX, r.maxZ};
    for (int axis = 0; axis < 2; ++axis) {
        if (along[axis] == 0.0f) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - from[axis]) / along[axis];
        float t1 = (max[axis] - from[axis]) / along[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        low = std::max(low, t0);
        high = std::min(high, t1);
        if (low > high) {
            return false;
        }
    }
    return true;
}

// What the stage's sea looks like to a ship and to a ball, as one boss's
// reach and the gates opened so far leave it.
class Approach {
  public:
    Approach(const GameWorld& world, const std::set<int>& carried)
        : world_(world), carried_(carried), area_(islandsArea(world, 3 * cellSize)) {
        const Player& p1 = *world.player1();
        const float radius = p1.getBounds().radius;
        shipRadius_ = radius;
        plan_.cellSize = cellSize;
        plan_.clearance = radius - cellSize * std::sqrt(2.0f) / 2;
        plan_.exitReach = radius;
        starts_ = {pointOf(p1), pointOf(*world.player2())};
        // The broadside: a ball flies its life less the frame it expires on,
        // from a gun port off the ship's centre.
        WeaponMount* gun = p1.mount(0);
        if (const Weapon* w = gun != nullptr ? gun->getWeapon() : nullptr) {
            broadside_ = w->getProjectileSpeed() * (w->getProjectileLifetime() - frameSeconds) +
                         std::fabs(gun->getOffset().x) + ballRadius;
        }
    }

    bool hasSea() const { return area_.minX < area_.maxX; }

    // The cells a ship can get to from the start keeping out of the boss's
    // reach; the search reaches the exits but goes no further.
    SeaGrid::Reach survey(const Boss& boss, const std::set<int>& opened) {
        plan_.barred = [&](const Gate& g) {
            return g.isClosed() && (carried_.count(g.getId()) != 0 || opened.count(g.getId()) == 0);
        };
        SeaGrid grid = stageGrid(world_, area_, plan_);
        const SeaPoint b = pointOf(*boss.entity);
        grid.block({b.x, b.z, b.x, b.z}, boss.reach);
        reached_.clear();
        const SeaGrid::Reach reach = grid.search(starts_, &reached_);
        walls_.clear();
        for (const StaticEntity* island : activeOfType(world_, ObstacleType)) {
            walls_.push_back(worldBox(*island));
        }
        for (const StaticEntity* g : activeOfType(world_, GateType)) {
            if (plan_.barred(static_cast<const Gate&>(*g))) {
                walls_.push_back(worldBox(*g));
            }
        }
        cells_ = grid;
        return reach;
    }

    // A broadside from some cell got to sinks it: in range, past no island
    // or closed gate.
    bool canSink(const StaticEntity& target) const {
        const SeaPoint t = pointOf(target);
        const float range = broadside_ + target.getBounds().radius;
        for (const SeaGrid::Cell& c : reached_) {
            const SeaPoint from = cells_->centreOf(c);
            const float d = distance(from, t);
            if (d > range) {
                continue;
            }
            // The ball strikes the target's rim.
            const float rim = d > 0 ? std::max(0.0f, d - target.getBounds().radius) / d : 0;
            const SeaPoint hit{from.x + (t.x - from.x) * rim, from.z + (t.z - from.z) * rim};
            if (std::none_of(walls_.begin(), walls_.end(),
                             [&](const SeaRect& w) { return crosses(from, hit, w); })) {
                return true;
            }
        }
        return false;
    }

    // Whether a ship from the water got to touches the entity's box: takes a
    // crate, rams a gate or opens it with a key.
    bool canTouch(const StaticEntity& e) const {
        const SeaRect box = worldBox(e);
        for (const SeaGrid::Cell& c : reached_) {
            const SeaPoint at = cells_->centreOf(c);
            if (box.distanceTo(at.x, at.z) <= shipRadius_ + cellSize / 2) {
                return true;
            }
        }
        return false;
    }

    bool canFetch(int pickupType) const {
        const auto crates = activeOfType(world_, pickupType);
        return std::any_of(crates.begin(), crates.end(),
                           [this](const StaticEntity* p) { return canTouch(*p); });
    }

  private:
    const GameWorld& world_;
    const std::set<int>& carried_;
    SeaRect area_;
    GridPlan plan_;
    std::vector<SeaPoint> starts_;
    float broadside_ = 0.0f;
    float shipRadius_ = 0.0f;
    std::vector<SeaGrid::Cell> reached_;
    std::vector<SeaRect> walls_;
    std::optional<SeaGrid> cells_;
};

// Whether the players open the gate from where they can get to: sinking one
// of its guard ships (a sinking ship takes every lock), or enough of its
// fortresses, or touching it with a key or ramming it with the ram.
bool opens(const GameWorld& world, const Gate& gate, const Approach& approach,
           const Openers& openers) {
    const bool touched = approach.canTouch(gate);
    if (touched && gate.getNeedsKey() && (openers.key || approach.canFetch(KeyPickupType))) {
        return true;
    }
    if (touched && !gate.getRamProof() && (openers.ram || approach.canFetch(RamPickupType))) {
        return true;
    }
    int fortresses = 0;
    for (const auto& [id, e] : world.activeEntities()) {
        if (e->getLinkedId() != gate.getId() || !approach.canSink(*e)) {
            continue;
        }
        if (isShipType(e->getType())) {
            return true;
        }
        fortresses += e->getType() == FortressType ? 1 : 0;
    }
    return fortresses > 0 && fortresses >= gate.getLockCount();
}

const StaticEntity* chestBossOf(const GameWorld& world) {
    for (const StaticEntity* boss : activeOfType(world, FortressType)) {
        if (dynamic_cast<const Overboard*>(boss) != nullptr) {
            return boss;
        }
    }
    return nullptr;
}

std::string named(const Boss& boss) {
    const Vector3& at = boss.entity->getPosition();
    return "the " + boss.entity->getModelName() + " at " + describe(at.x, at.z) + " (reach " +
           std::to_string(static_cast<int>(std::lround(boss.reach))) + ")";
}

}  // namespace

void checkBossReach(const GameWorld& world, const std::set<int>& carried, const Openers& openers,
                    const FaultReport& fault) {
    Approach approach(world, carried);
    if (!approach.hasSea()) {
        return;
    }
    const bool hasExit = !activeOfType(world, TransitionType).empty();
    const StaticEntity* chestBoss = hasExit ? nullptr : chestBossOf(world);
    for (const Boss& boss : bossesOf(world)) {
        std::set<int> opened;
        while (true) {
            const SeaGrid::Reach reach = approach.survey(boss, opened);
            if (hasExit && reach.goal) {
                fault("the way to the exit passes outside the reach of " + named(boss));
                break;
            }
            if (chestBoss != nullptr && approach.canSink(*chestBoss)) {
                fault("the way to the chest passes outside the reach of " + named(boss) +
                      ": broadsides sink the " + chestBoss->getModelName() + " from farther off");
                break;
            }
            bool more = false;
            for (const StaticEntity* g : activeOfType(world, GateType)) {
                const auto& gate = static_cast<const Gate&>(*g);
                if (gate.isClosed() && carried.count(g->getId()) == 0 &&
                    opened.count(g->getId()) == 0 && opens(world, gate, approach, openers)) {
                    opened.insert(g->getId());
                    more = true;
                }
            }
            if (!more) {
                break;
            }
        }
    }
}
