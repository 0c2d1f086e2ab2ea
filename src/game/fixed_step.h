#pragma once

#include <cmath>
#include <cstdint>

#include "game/game_clock.h"
#include "game/game_world.h"

// A game played on a fixed step of 1/60 s a pass, whatever the machine's
// clock says, as two machines in step and every replay must play it. Pass n
// (from 1) lasts what the scripted platform's nth pass lasts, counted from
// the world's start, so the runner replays such a game to the nanosecond.
inline constexpr double fixedStepSeconds = 1.0 / 60.0;

inline std::int64_t fixedStepTicks(std::int64_t pass) {
    return std::llround(static_cast<double>(pass) * fixedStepSeconds *
                        static_cast<double>(GameClock::ticksPerSecond));
}

inline PassInput fixedStepPass(std::int64_t pass, const PassCommand& command) {
    const std::int64_t ticks = fixedStepTicks(pass) - fixedStepTicks(pass - 1);
    const auto dt = static_cast<float>(static_cast<long double>(ticks) /
                                       static_cast<long double>(GameClock::ticksPerSecond));
    return PassInput{dt, ticks, command};
}
