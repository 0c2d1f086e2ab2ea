#include "platform/win32/scripted_input.h"

bool scriptedModeActive() {
    return false;
}
void beginScriptedPass() {}
void noteInputPoll() {}
void applyDueScriptEvents() {}
std::uint32_t scriptedControllerState(std::uint32_t, ControllerState*) {
    return ControllerNotConnected;
}
std::int64_t scriptedTicks() {
    return 0;
}
std::int64_t scriptedCalendarTime() {
    return 0;
}
