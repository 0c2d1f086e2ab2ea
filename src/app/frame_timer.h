#pragma once

#include <cstdint>

// Seconds since start() on the platform's performance counter.
class FrameTimer {
  public:
    FrameTimer();
    void start();
    // Does not restart the timer.
    float elapsed();

  private:
    std::int64_t startCount_ = 0;
    std::int64_t currentCount_ = 0;
    std::int64_t frequency_ = 0;
};
