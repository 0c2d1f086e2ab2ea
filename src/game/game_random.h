#pragma once

#include <array>
#include <cstdint>
#include <ctime>

// The world's random numbers. It draws what the C library's rand() draws on
// this platform for the same seed (an additive feedback generator over 31
// words), so a seed plays the game it always played; but it belongs to one
// world, so nothing else in the program moves it.
class GameRandom {
  public:
    static constexpr int maximum = 2147483647;

    explicit GameRandom(unsigned seed = 1) { reseed(seed); }
    // As srand: seed 0 counts as 1.
    void reseed(unsigned seed);
    // 0 to maximum.
    int next();

  private:
    static constexpr std::size_t words = 31;
    static constexpr std::size_t separation = 3;

    std::array<std::uint32_t, words> state_{};
    std::size_t front_ = separation;
    std::size_t rear_ = 0;
};

// Where a game's chance starts: the seed of the world's numbers, and the
// calendar time the game began at, with which a flamethrower reseeds them.
// The world keeps that time as its calendar, so that whatever replays the
// game draws the same numbers.
struct GameSeed {
    unsigned seed = 1;
    std::time_t startTime = 0;
};
