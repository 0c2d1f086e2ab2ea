#pragma once

#include <set>

#include "stage_rules.h"

class GameWorld;

// For each boss of the stage, the players' way to its exit, or to the
// treasure chest, passes within the boss's reach (a building's range, the boss
// ship's sight): with the water inside that reach shut to them, no way from
// the start leads to the exit, and from no water they can get to can their
// broadsides sink the boss that leaves the chest. On the way gates open as
// the game opens them: by guards they can sink from there, or by a key or the
// ram they can pick up there or hold as they come in.
void checkBossReach(const GameWorld& world, const std::set<int>& carried, const Openers& openers,
                    const FaultReport& fault);
