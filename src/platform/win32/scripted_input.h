#pragma once

#include <cstdint>
#include <ctime>

#include "platform/xinput/controller.h"

// Internal to the platform layer: the hooks through which the scripted mode
// takes over input and time.
bool scriptedModeActive();
bool scriptedAtRealSpeed();
// Called once per pass of the main loop (from peekMessage): advances the clock.
void beginScriptedPass();
// Called by every key, controller and counter read: inside a wait loop these
// advance the clock so that the script's release is reached.
void notePoll();
void applyDueScriptEvents();
std::uint32_t scriptedControllerState(std::uint32_t index, ControllerState* state);

// The virtual clock, in nanoseconds.
inline constexpr std::int64_t scriptedTicksPerSecond = 1'000'000'000;
std::int64_t scriptedTicks();
std::time_t scriptedCalendarTime();
