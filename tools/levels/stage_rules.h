#pragma once

#include <functional>
#include <set>
#include <string>

class GameWorld;

// The rules of a stage that look at it as loaded into a game world. Each
// fault found goes to `fault`; `carried` holds the ids of what the stage
// before left standing.
using FaultReport = std::function<void(const std::string&)>;

// With every gate closed no way from the players' start reaches the exit;
// with the stage's own gates open one does, and none leaves its islands.
void checkWays(const GameWorld& world, const std::set<int>& carried, const FaultReport& fault);

// Crates the players have come across by this stage.
struct Openers {
    bool key = false;
    bool ram = false;
};
// Every closed gate of the stage opens, by guards, key or ram, and every
// guard of it matters under the game's rule that a sinking ship takes a lock
// each frame it sinks.
void checkGuards(const GameWorld& world, const std::set<int>& carried, const Openers& openers,
                 const FaultReport& fault);

// Ships, bosses, crates and hazards lie on the water.
void checkAfloat(const GameWorld& world, const FaultReport& fault);
