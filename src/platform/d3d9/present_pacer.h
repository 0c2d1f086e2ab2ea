#pragma once

#include <cstdint>

// Internal: where the driver cannot wait for the retrace, presents keep to a
// fixed schedule of 60 a second, as a retrace would: each is due 1/60 s after
// the one before it was due, not after it came, so a late present or a long
// sleep is made up by the next ones instead of pushing the rest back. Time
// is read from the platform counter, so on the scripted clock, which moves a
// whole pass at a time, nothing ever waits.
class PresentPacer {
  public:
    static constexpr int passesPerSecond = 60;
    // Further behind than this many presents (a stage's loading, a window
    // being dragged), the schedule starts again from now instead of
    // presenting the missed ones at once.
    static constexpr int mostBehind = 3;

    // Waits until the next present is due; before a wait, settle is called
    // (to have the driver finish the frame), and the wait is what is left.
    void pace(void (*settle)());
    // On a clock of frequency counts a second, at now: how many counts to
    // wait until the next present is due (0 when it is already late); the
    // schedule moves on to the one after.
    std::int64_t waitAt(std::int64_t now, std::int64_t frequency);

  private:
    std::int64_t origin_ = 0;
    std::int64_t due_ = 0;
    std::int64_t presents_ = 0;  // since origin_
    bool started_ = false;
};
