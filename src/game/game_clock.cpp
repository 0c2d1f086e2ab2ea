#include "game/game_clock.h"

float GameTimer::elapsed() const {
    return static_cast<float>(static_cast<long double>(clock_->now() - start_) /
                              static_cast<long double>(GameClock::ticksPerSecond));
}
