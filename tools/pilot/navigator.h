#pragma once

#include <optional>
#include <set>
#include <vector>

#include "sea_grid.h"

class Gate;
class GameWorld;

// A way found across the sea, and what it was found for.
struct Route {
    SeaPoint to;
    float reach = 0;
    bool found = false;
    // Cell centres from the start to within reach of the destination.
    std::vector<SeaPoint> points;
};

// Ways across the stage in play for a ship: land and closed gates blocked
// with room to spare, hazards and boss buildings given a berth.
class Navigator {
  public:
    // Surveys the world as it is now; gates carried over from the stage
    // before stay shut in every plan.
    void survey(const GameWorld& world, const std::set<int>& carriedGates);

    // The shortest way to within reach of a point.
    Route route(SeaPoint from, SeaPoint to, float reach) const;
    // The point to steer for on the route: its farthest point ahead of the
    // ship in plain sight, the destination itself near the end or when the
    // route was not found.
    SeaPoint steer(const Route& route, SeaPoint from) const;
    // The first closed gate a way to the point would pass if this stage's
    // gates stood open; null when none bars it.
    const Gate* barringGate(SeaPoint from, SeaPoint to, float reach) const;
    // Open water all the way along the straight line between the points.
    bool inSight(SeaPoint a, SeaPoint b) const;

  private:
    std::vector<SeaGrid::Cell> way(const SeaGrid& grid, SeaPoint from, SeaPoint to,
                                   float reach) const;
    SeaPoint openStart(const SeaGrid& grid, SeaPoint from) const;

    std::optional<SeaGrid> now_;
    std::optional<SeaGrid> gatesOpen_;
    std::vector<const Gate*> closedGates_;
};
