#pragma once

#include <cstdint>

// The world's time, in whole nanoseconds since the world began. Only the
// world's updates move it, each by the time since the one before, so the
// gameplay timers read the same course of time however the machine ran.
class GameClock {
  public:
    static constexpr std::int64_t ticksPerSecond = 1'000'000'000;

    std::int64_t now() const { return now_; }
    void advance(std::int64_t ticks) { now_ += ticks; }

  private:
    std::int64_t now_ = 0;
};

// Seconds since start() on a game clock, worked out as the frame timer works
// them out. A timer never started reads as long expired, as one on the
// machine's counter did (its count began when the machine did).
class GameTimer {
  public:
    explicit GameTimer(const GameClock& clock) : clock_(&clock) {}
    void start() { start_ = clock_->now(); }
    float elapsed() const;

  private:
    static constexpr std::int64_t neverStarted = -3600 * GameClock::ticksPerSecond;

    const GameClock* clock_;
    std::int64_t start_ = neverStarted;
};
