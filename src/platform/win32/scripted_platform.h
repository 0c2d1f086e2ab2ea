#pragma once

#include <cstdint>

#include "formats/input_script.h"

// The scripted mode for headless runs: keys, controllers, window events and
// time come from an input script on a virtual clock instead of the machine.
// Windows are still real (offscreen) so drawing works.
//
// The clock starts at 0 and moves only in fixed amounts, so two runs of one
// script see the same game:
// - each pass of the main loop (each peekMessage) advances it by the step;
// - a key, controller or counter read beyond the first few of a pass advances
//   it by the poll step, so a loop that waits for a release reaches the
//   script's release time while ordinary frames keep a frame time of one step.
// Events apply once the clock reaches their time, equal times in file order. A
// tap releases one step after it presses. From the end time on, every key and
// button is released and every stick centred, so no wait outlives the script.
// The performance counter reads the clock plus one hour of machine uptime.
// The calendar time is fixed at 2007-04-01 09:05:00 local time.

inline constexpr int scriptedFreePollsPerPass = 1024;
inline constexpr double scriptedPollStepSeconds = 0.001;

// The clock counts nanoseconds in 64 bits, which run out near 9.2e9 s. Times
// keep to a billion seconds, some thirty years, which leaves room for the
// machine's hour of uptime and the waits' polls; a step is one tick at least.
inline constexpr double scriptedClockLimitSeconds = 1e9;
inline constexpr double scriptedTickSeconds = 1e-9;

// endSeconds below 0 means the script's last event plus one second. Refuses a
// step below one tick, since the clock would stand still, and a step, an event
// or an end beyond the clock's limit.
// At real speed (a replay shown in a window) presenting is paced by the
// machine's clock and the window's own events (closing it, say) get through.
bool enterScriptedMode(const InputScript& script, double stepSeconds, double endSeconds = -1.0,
                       bool atRealSpeed = false);
void leaveScriptedMode();
bool inScriptedMode();

double virtualClockSeconds();
std::int64_t scriptedPassCount();
// True once every event of the script has been applied.
bool scriptFinished();
