#pragma once

#include <cstdint>
#include <string>

#include "game/game_random.h"
#include "game/pass_command.h"

// A game played on the fixed step, as the runner's input script: what each
// pass's commands held, as the keys and pads a script holds (each player's
// keys as the design's keys of that player, each player's pad as pad 0 or 1),
// at the time of that pass, a line for each change; and the options that
// replay it from the start of the game. keelar-run replays it to the same dump.
class GameRecord {
  public:
    explicit GameRecord(const GameSeed& seed) : seed_(seed) {}
    void add(std::uint32_t pass, const PassCommand& command);
    // The whole script, for a game that ran lastPass passes.
    std::string text(std::uint32_t lastPass) const;

  private:
    GameSeed seed_;
    PassCommand held_;
    std::string events_;
};

// Where a record's game leaves its last dump: beside it, as NAME.json for
// NAME.txt (or NAME.json after any other name).
std::string recordDumpPath(const std::string& recordPath);

// The virtual time of a pass of the fixed step, as a script writes it: to the
// nanosecond, so it reads back as that very pass.
std::string fixedStepTime(std::uint32_t pass);
