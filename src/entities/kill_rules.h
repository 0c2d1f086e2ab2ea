#pragma once

class GameWorld;
class Player;

// What bringing down a ship or a building earns. Both look the other entity
// up by id at that moment, so one that has left play gets nothing.

// Counts a kill for attackerId when it names a player in play; that player,
// or null when nobody was credited.
Player* creditKill(GameWorld& world, int attackerId);

// Takes one lock off the gate a fallen guard kept shut, when gateId names a
// gate in play.
void unlockGuardedGate(GameWorld& world, int gateId);
