#include "game/game_random.h"

void GameRandom::reseed(unsigned seed) {
    if (seed == 0) {
        seed = 1;
    }
    // The words after the first are the seed's powers of 16807 modulo 2^31 - 1
    // by Schrage's method, worked as the library works them: on the seed as a
    // signed 32-bit number, so a seed past 2^31 starts out negative.
    state_[0] = seed;
    std::int64_t word = static_cast<std::int32_t>(seed);
    for (std::size_t i = 1; i < words; ++i) {
        const std::int64_t high = word / 127773;
        const std::int64_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) {
            word += 2147483647;
        }
        state_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = separation;
    rear_ = 0;
    // The first ten rounds only mix the words.
    for (std::size_t i = 0; i < 10 * words; ++i) {
        next();
    }
}

int GameRandom::next() {
    state_[front_] += state_[rear_];
    const auto result = static_cast<int>(state_[front_] >> 1);
    front_ = (front_ + 1) % words;
    rear_ = (rear_ + 1) % words;
    return result;
}
