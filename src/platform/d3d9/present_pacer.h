#pragma once

#include <cstdint>

// Internal: where the driver cannot wait for the retrace, presents are held to
// 60 a second. Time is read from the platform counter, so on the scripted
// clock, which moves a whole pass at a time, nothing ever waits.
class PresentPacer {
  public:
    static constexpr int passesPerSecond = 60;

    // Sleeps for what is left of the current pass, then starts the next one.
    void pace();

  private:
    std::int64_t last_ = 0;
    bool started_ = false;
};
