#include "sea_grid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <queue>

float SeaRect::distanceTo(float x, float z) const {
    const float dx = std::max({minX - x, 0.0f, x - maxX});
    const float dz = std::max({minZ - z, 0.0f, z - maxZ});
    return std::hypot(dx, dz);
}

SeaGrid::SeaGrid(const SeaRect& area, float cellSize)
    : area_(area),
      cellSize_(cellSize),
      columns_(std::max(1, static_cast<int>(std::ceil((area.maxX - area.minX) / cellSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil((area.maxZ - area.minZ) / cellSize)))),
      cells_(static_cast<std::size_t>(columns_) * rows_, Open) {}

template <class Visit>
void SeaGrid::forCellsNear(const SeaRect& box, float reach, Visit visit) {
    const SeaRect near = box.grown(reach);
    const int c0 = std::max(0, static_cast<int>(std::floor((near.minX - area_.minX) / cellSize_)));
    const int r0 = std::max(0, static_cast<int>(std::floor((near.minZ - area_.minZ) / cellSize_)));
    const int c1 = std::min(columns_ - 1, static_cast<int>((near.maxX - area_.minX) / cellSize_));
    const int r1 = std::min(rows_ - 1, static_cast<int>((near.maxZ - area_.minZ) / cellSize_));
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const Cell c{column, row};
            const SeaPoint p = centreOf(c);
            if (box.distanceTo(p.x, p.z) <= reach) {
                visit(cells_[index(c)]);
            }
        }
    }
}

void SeaGrid::block(const SeaRect& box, float clearance) {
    forCellsNear(box, clearance, [](State& s) { s = Blocked; });
}

void SeaGrid::markGoal(const SeaRect& box, float reach) {
    forCellsNear(box, reach, [](State& s) {
        if (s == Open) {
            s = Goal;
        }
    });
}

std::optional<SeaGrid::Cell> SeaGrid::cellAt(SeaPoint p) const {
    const int column = static_cast<int>(std::floor((p.x - area_.minX) / cellSize_));
    const int row = static_cast<int>(std::floor((p.z - area_.minZ) / cellSize_));
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return std::nullopt;
    }
    return Cell{column, row};
}

SeaPoint SeaGrid::centreOf(Cell c) const {
    return {area_.minX + (c.column + 0.5f) * cellSize_, area_.minZ + (c.row + 0.5f) * cellSize_};
}

bool SeaGrid::isBorder(Cell c) const {
    return c.column == 0 || c.row == 0 || c.column == columns_ - 1 || c.row == rows_ - 1;
}

SeaGrid::Reach SeaGrid::search(const std::vector<SeaPoint>& starts,
                               std::vector<Cell>* reached) const {
    std::vector<bool> seen(cells_.size(), false);
    std::deque<Cell> frontier;
    for (const SeaPoint& p : starts) {
        const std::optional<Cell> c = cellAt(p);
        if (c && !isBlocked(*c) && !seen[index(*c)]) {
            seen[index(*c)] = true;
            frontier.push_back(*c);
        }
    }
    Reach reach;
    while (!frontier.empty()) {
        const Cell c = frontier.front();
        frontier.pop_front();
        if (reached != nullptr) {
            reached->push_back(c);
        }
        reach.border = reach.border || isBorder(c);
        if (isGoal(c)) {
            reach.goal = true;
            continue;
        }
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const Cell n{c.column + dc, c.row + dr};
                if (inside(n) && !seen[index(n)] && !isBlocked(n)) {
                    seen[index(n)] = true;
                    frontier.push_back(n);
                }
            }
        }
    }
    return reach;
}

std::vector<SeaGrid::Cell> SeaGrid::way(SeaPoint from, SeaPoint to, float reach) const {
    constexpr int none = -1;
    constexpr float diagonal = 1.41421356f;
    const std::optional<Cell> start = cellAt(from);
    if (!start || isBlocked(*start)) {
        return {};
    }
    // The octile distance to the destination's cell, less the reach: never
    // more than the way still to go.
    const float reachCells = reach / cellSize_;
    const float toColumn = (to.x - area_.minX) / cellSize_ - 0.5f;
    const float toRow = (to.z - area_.minZ) / cellSize_ - 0.5f;
    auto estimate = [&](Cell c) {
        const float dx = std::fabs(c.column - toColumn);
        const float dz = std::fabs(c.row - toRow);
        const float octile = std::max(dx, dz) + (diagonal - 1.0f) * std::min(dx, dz);
        return std::max(0.0f, octile - reachCells);
    };
    std::vector<int> cameFrom(cells_.size(), none);
    std::vector<float> cost(cells_.size(), std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    cost[index(*start)] = 0.0f;
    frontier.push({estimate(*start), static_cast<int>(index(*start))});
    int found = none;
    while (!frontier.empty()) {
        const int i = frontier.top().second;
        frontier.pop();
        const Cell c{i % columns_, i / columns_};
        const SeaPoint centre = centreOf(c);
        if (std::hypot(centre.x - to.x, centre.z - to.z) <= reach) {
            found = i;
            break;
        }
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const Cell n{c.column + dc, c.row + dr};
                const bool slant = dr != 0 && dc != 0;
                if (!inside(n) || isBlocked(n) ||
                    (slant &&
                     (isBlocked({c.column + dc, c.row}) || isBlocked({c.column, c.row + dr})))) {
                    continue;
                }
                const float next = cost[i] + (slant ? diagonal : 1.0f);
                if (next < cost[index(n)]) {
                    cost[index(n)] = next;
                    cameFrom[index(n)] = i;
                    frontier.push({next + estimate(n), static_cast<int>(index(n))});
                }
            }
        }
    }
    std::vector<Cell> cells;
    for (int at = found; at != none; at = cameFrom[at]) {
        cells.push_back({at % columns_, at / columns_});
    }
    std::reverse(cells.begin(), cells.end());
    return cells;
}
