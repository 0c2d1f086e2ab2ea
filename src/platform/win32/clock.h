#pragma once

#include <cstdint>
#include <ctime>

// A monotonic count that grows at performanceFrequency() counts per second.
// In scripted mode it reads the virtual clock.
std::int64_t performanceCounter();
std::int64_t performanceFrequency();

// Seconds since the epoch, as the C library's time(); fixed in scripted mode.
std::time_t calendarTime();

// The calendar time in the local time zone; false if it cannot be converted.
bool localCalendarTime(std::tm& out);
