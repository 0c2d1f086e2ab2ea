#pragma once

#include <cstdint>

// Seconds since start() on the platform's performance counter.
class FrameTimer {
  public:
    FrameTimer();
    void start();
    // Does not restart the timer.
    float elapsed();
    // The count elapsed() last read, in nanoseconds: what a span between two
    // readings is exactly, where the float seconds are rounded.
    std::int64_t lastReadingNanoseconds() const;

  private:
    std::int64_t startCount_ = 0;
    std::int64_t currentCount_ = 0;
    std::int64_t frequency_ = 0;
};
