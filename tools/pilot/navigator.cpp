#include "navigator.h"

#include <algorithm>
#include <cmath>

#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/static_entity.h"
#include "game/game_world.h"
#include "stage_survey.h"

namespace {

constexpr float cellSize = 20.0f;
// A ship's radius and a little more.
constexpr float clearance = 30.0f;
constexpr float lookAhead = 220.0f;

void blockCircles(SeaGrid& grid, const GameWorld& world, int type, float extra) {
    for (const StaticEntity* e : activeOfType(world, type)) {
        const Vector3& at = e->getPosition();
        grid.block({at.x, at.z, at.x, at.z}, e->getBounds().radius + extra);
    }
}

}  // namespace

void Navigator::survey(const GameWorld& world, const std::set<int>& carriedGates) {
    const SeaRect area = islandsArea(world, 2 * cellSize);
    GridPlan plan;
    plan.cellSize = cellSize;
    plan.clearance = clearance;
    plan.exitReach = -1;
    plan.barred = [](const Gate& g) { return g.isClosed(); };
    SeaGrid now = stageGrid(world, area, plan);
    plan.barred = [&carriedGates](const Gate& g) {
        return carriedGates.count(g.getId()) != 0 && g.isClosed();
    };
    SeaGrid open = stageGrid(world, area, plan);
    for (SeaGrid* grid : {&now, &open}) {
        blockCircles(*grid, world, HazardType, clearance);
    }
    // A boss in a berth fills it: the way on past it is there once it sinks.
    blockCircles(now, world, FortressType, clearance);
    blockCircles(now, world, PotshotType, clearance);
    now_.emplace(std::move(now));
    gatesOpen_.emplace(std::move(open));
    closedGates_.clear();
    for (const StaticEntity* e : activeOfType(world, GateType)) {
        const auto* gate = static_cast<const Gate*>(e);
        if (gate->isClosed() && carriedGates.count(gate->getId()) == 0) {
            closedGates_.push_back(gate);
        }
    }
}

SeaPoint Navigator::openStart(const SeaGrid& grid, SeaPoint from) const {
    const std::optional<SeaGrid::Cell> cell = grid.cellAt(from);
    if (!cell || !grid.isBlocked(*cell)) {
        return from;
    }
    // Pushed against the land: set out from the nearest open water.
    for (int ring = 1; ring <= 4; ++ring) {
        for (int dr = -ring; dr <= ring; ++dr) {
            for (int dc = -ring; dc <= ring; ++dc) {
                const SeaPoint p{from.x + dc * cellSize, from.z + dr * cellSize};
                const std::optional<SeaGrid::Cell> c = grid.cellAt(p);
                if (c && !grid.isBlocked(*c)) {
                    return grid.centreOf(*c);
                }
            }
        }
    }
    return from;
}

std::vector<SeaGrid::Cell> Navigator::way(const SeaGrid& grid, SeaPoint from, SeaPoint to,
                                          float reach) const {
    return grid.way(openStart(grid, from), to, std::max(reach, cellSize));
}

bool Navigator::inSight(SeaPoint a, SeaPoint b) const {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = static_cast<int>(length / (cellSize / 2)) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const std::optional<SeaGrid::Cell> c =
            now_->cellAt({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
        if (!c || now_->isBlocked(*c)) {
            return false;
        }
    }
    return true;
}

Route Navigator::route(SeaPoint from, SeaPoint to, float reach) const {
    Route r;
    r.to = to;
    r.reach = reach;
    if (!now_) {
        return r;
    }
    for (const SeaGrid::Cell& c : way(*now_, from, to, reach)) {
        r.points.push_back(now_->centreOf(c));
    }
    r.found = !r.points.empty();
    return r;
}

SeaPoint Navigator::steer(const Route& route, SeaPoint from) const {
    if (!route.found || !now_) {
        return route.to;
    }
    const auto gap = [&](SeaPoint p) { return std::hypot(p.x - from.x, p.z - from.z); };
    std::size_t closest = 0;
    for (std::size_t i = 1; i < route.points.size(); ++i) {
        if (gap(route.points[i]) < gap(route.points[closest])) {
            closest = i;
        }
    }
    const SeaPoint start = openStart(*now_, from);
    SeaPoint best = route.points[closest];
    for (std::size_t i = closest; i < route.points.size(); ++i) {
        const SeaPoint p = route.points[i];
        if (gap(p) > lookAhead || !inSight(start, p)) {
            break;
        }
        best = p;
        // Crates float close to the shore: the last stretch is sailed blind.
        if (i + 1 == route.points.size()) {
            return inSight(start, route.to) || gap(route.to) < 80.0f ? route.to : p;
        }
    }
    if (gap(best) < cellSize && closest + 1 < route.points.size()) {
        best = route.points[closest + 1];
    }
    return best;
}

const Gate* Navigator::barringGate(SeaPoint from, SeaPoint to, float reach) const {
    if (!gatesOpen_) {
        return nullptr;
    }
    for (const SeaGrid::Cell& c : way(*gatesOpen_, from, to, reach)) {
        const SeaPoint p = gatesOpen_->centreOf(c);
        for (const Gate* gate : closedGates_) {
            if (worldBox(*gate).distanceTo(p.x, p.z) <= clearance) {
                return gate;
            }
        }
    }
    return nullptr;
}
