#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sea_grid.h"

class Gate;
class GameWorld;
class StaticEntity;

// Reading a loaded stage for the ways through it, from the game world's
// active entities as the game holds them.

// "(x, z)" and "(x, z) to (x, z)", in whole units, for messages.
std::string describe(float x, float z);
std::string describe(const SeaRect& r);

// The entity's collision box placed in the world; a zero box is its centre.
SeaRect worldBox(const StaticEntity& entity);
// The stage's islands' bounding box grown by margin on every side.
SeaRect islandsArea(const GameWorld& world, float margin);
// Active entities of one type code, by id.
std::vector<StaticEntity*> activeOfType(const GameWorld& world, int type);

struct GridPlan {
    float cellSize = 20;
    // How close a cell's centre may come to land or a gate before it is blocked.
    float clearance = 0;
    // Gates for which this is true block with their whole box, the others
    // with their centre as an opened gate does.
    std::function<bool(const Gate&)> barred;
    // How close to an exit a cell must be to count as reaching it; no cell
    // is a goal when this is below 0.
    float exitReach = 0;
};

// Islands and gates blocked, the stage's transitions its goals; a last stage
// without one has the treasure chest's boss as its goal instead.
SeaGrid stageGrid(const GameWorld& world, const SeaRect& area, const GridPlan& plan);
