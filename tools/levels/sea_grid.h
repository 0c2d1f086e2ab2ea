#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle on the sea's x-z plane.
struct SeaRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    bool contains(float x, float z) const {
        return x >= minX && x <= maxX && z >= minZ && z <= maxZ;
    }
    // 0 inside or on the edge.
    float distanceTo(float x, float z) const;
    SeaRect grown(float by) const { return {minX - by, minZ - by, maxX + by, maxZ + by}; }
};

struct SeaPoint {
    float x = 0, z = 0;
};

// Square cells over a stretch of sea, each open water, blocked or a goal; a
// ship's centre moves from cell to cell through the eight neighbours.
class SeaGrid {
  public:
    SeaGrid(const SeaRect& area, float cellSize);

    // Blocks every cell whose centre lies within `clearance` of the box.
    void block(const SeaRect& box, float clearance);
    // Makes every open cell whose centre lies within `reach` of the box a goal.
    void markGoal(const SeaRect& box, float reach);

    struct Cell {
        int column = 0, row = 0;
        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> cellAt(SeaPoint p) const;
    SeaPoint centreOf(Cell c) const;
    bool isBlocked(Cell c) const { return state(c) == Blocked; }
    bool isGoal(Cell c) const { return state(c) == Goal; }
    bool isBorder(Cell c) const;

    // Where a ship can get to from the open cells under the start points,
    // stepping to any of the eight neighbours. Goals end a way: the search
    // reaches them but goes no further. Every cell reached goes to `reached`
    // when one is given.
    struct Reach {
        bool goal = false;
        bool border = false;
    };
    Reach search(const std::vector<SeaPoint>& starts, std::vector<Cell>* reached = nullptr) const;

    // The shortest way from the cell under `from` to a cell whose centre lies
    // within `reach` of `to`, start first; empty when there is none. A step
    // to a side neighbour costs 1 and to a corner one the square root of 2,
    // and a corner step needs both cells beside it open.
    std::vector<Cell> way(SeaPoint from, SeaPoint to, float reach) const;

  private:
    enum State : std::uint8_t { Open, Blocked, Goal };
    State state(Cell c) const { return cells_[index(c)]; }
    bool inside(Cell c) const {
        return c.column >= 0 && c.row >= 0 && c.column < columns_ && c.row < rows_;
    }
    std::size_t index(Cell c) const {
        return static_cast<std::size_t>(c.row) * columns_ + c.column;
    }
    // The cells whose centres can lie within `reach` of the box.
    template <class Visit>
    void forCellsNear(const SeaRect& box, float reach, Visit visit);

    SeaRect area_;
    float cellSize_;
    int columns_;
    int rows_;
    std::vector<State> cells_;
};
