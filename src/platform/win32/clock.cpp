#include "platform/win32/clock.h"

#include <SDL_timer.h>

#include "platform/win32/scripted_input.h"

std::int64_t performanceCounter() {
    if (scriptedModeActive()) {
        notePoll();
        return scriptedTicks();
    }
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::int64_t performanceFrequency() {
    if (scriptedModeActive()) {
        return scriptedTicksPerSecond;
    }
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::time_t calendarTime() {
    if (scriptedModeActive()) {
        return scriptedCalendarTime();
    }
    return std::time(nullptr);
}

bool localCalendarTime(std::tm& out) {
    const std::time_t now = calendarTime();
    return localtime_r(&now, &out) != nullptr;
}
