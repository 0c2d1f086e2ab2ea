#include "platform/win32/scripted_platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <vector>

#include "platform/win32/key_state.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/window_events.h"

namespace {

struct TimedEvent {
    std::int64_t ticks;
    ScriptEvent event;
};

struct ScriptedPad {
    bool connected = false;
    std::uint32_t packet = 0;
    GamepadState state;
};

struct Session {
    bool active = false;
    bool atRealSpeed = false;
    std::vector<TimedEvent> events;  // by time, then file order
    std::size_t next = 0;
    std::int64_t now = 0;
    double stepSeconds = 0.0;
    std::int64_t step = 0;  // rounded, for taps
    std::int64_t polledTicks = 0;
    std::int64_t pollStep = 0;
    std::int64_t end = 0;
    bool ended = false;
    std::int64_t passes = 0;
    int pollsThisPass = 0;
    std::array<ScriptedPad, 2> pads;
};

Session session;

std::int64_t toTicks(double seconds) {
    return std::llround(seconds * static_cast<double>(scriptedTicksPerSecond));
}

void postToWindow(std::uint32_t message, std::uint64_t wParam = 0) {
    if (WindowHandle window = newestWindow(); window != nullptr) {
        postWindowMessage(window, message, wParam);
    }
}

void setAxis(GamepadState& pad, PadAxis axis, int value) {
    switch (axis) {
        case PadAxis::LeftX:
            pad.thumbLX = static_cast<std::int16_t>(value);
            break;
        case PadAxis::LeftY:
            pad.thumbLY = static_cast<std::int16_t>(value);
            break;
        case PadAxis::RightX:
            pad.thumbRX = static_cast<std::int16_t>(value);
            break;
        case PadAxis::RightY:
            pad.thumbRY = static_cast<std::int16_t>(value);
            break;
        case PadAxis::LeftTrigger:
            pad.leftTrigger = static_cast<std::uint8_t>(value);
            break;
        case PadAxis::RightTrigger:
            pad.rightTrigger = static_cast<std::uint8_t>(value);
            break;
    }
}

void apply(const ScriptEvent& e) {
    ScriptedPad& pad = session.pads[e.pad];
    switch (e.action) {
        case ScriptAction::KeyDown:
        case ScriptAction::KeyTap:
            setVirtualKeyHeld(e.key, true);
            return;
        case ScriptAction::KeyUp:
            setVirtualKeyHeld(e.key, false);
            return;
        case ScriptAction::PadConnect:
            pad.connected = true;
            pad.state = GamepadState{};
            break;
        case ScriptAction::PadDisconnect:
            pad.connected = false;
            break;
        case ScriptAction::PadButtonDown:
            pad.state.buttons |= e.button;
            break;
        case ScriptAction::PadButtonUp:
            pad.state.buttons &= static_cast<std::uint16_t>(~e.button);
            break;
        case ScriptAction::PadAxis:
            setAxis(pad.state, e.axis, e.value);
            break;
        case ScriptAction::WindowClose:
            postToWindow(msg::Close);
            return;
        case ScriptAction::WindowActivate:
            postToWindow(msg::Activate, 1);
            return;
        case ScriptAction::WindowDeactivate:
            postToWindow(msg::Activate, 0);
            return;
        case ScriptAction::WindowMinimize:
            postToWindow(msg::Size, sizeType::Minimized);
            return;
        case ScriptAction::WindowRestore:
            postToWindow(msg::Size, sizeType::Restored);
            return;
        case ScriptAction::WindowMoveBegin:
            postToWindow(msg::EnterSizeMove);
            return;
        case ScriptAction::WindowMoveEnd:
            postToWindow(msg::ExitSizeMove);
            return;
    }
    ++pad.packet;
}

void releaseEverything() {
    releaseAllKeys();
    for (ScriptedPad& pad : session.pads) {
        pad.state = GamepadState{};
        ++pad.packet;
    }
}

}  // namespace

static_assert(scriptedTickSeconds * scriptedTicksPerSecond == 1.0);

bool enterScriptedMode(const InputScript& script, double stepSeconds, double endSeconds,
                       bool atRealSpeed) {
    const double end = endSeconds < 0.0 ? script.lastEventTime() + 1.0 : endSeconds;
    if (!(stepSeconds >= scriptedTickSeconds && stepSeconds <= scriptedClockLimitSeconds) ||
        !(end <= scriptedClockLimitSeconds) || script.lastEventTime() > scriptedClockLimitSeconds) {
        return false;
    }
    session = Session{};
    session.active = true;
    session.atRealSpeed = atRealSpeed;
    session.stepSeconds = stepSeconds;
    session.step = std::max<std::int64_t>(1, toTicks(stepSeconds));
    session.pollStep = std::min(session.step, toTicks(scriptedPollStepSeconds));
    session.end = toTicks(end);
    for (const ScriptEvent& e : script.events) {
        const std::int64_t at = toTicks(e.time);
        session.events.push_back(TimedEvent{at, e});
        if (e.action == ScriptAction::KeyTap) {
            ScriptEvent release = e;
            release.action = ScriptAction::KeyUp;
            session.events.push_back(TimedEvent{at + session.step, release});
        }
    }
    std::stable_sort(session.events.begin(), session.events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.ticks < b.ticks; });
    releaseAllKeys();
    return true;
}

void leaveScriptedMode() {
    session = Session{};
    releaseAllKeys();
}

bool inScriptedMode() {
    return session.active;
}
bool scriptedModeActive() {
    return session.active;
}
bool scriptedAtRealSpeed() {
    return session.active && session.atRealSpeed;
}

double virtualClockSeconds() {
    return static_cast<double>(session.now) / static_cast<double>(scriptedTicksPerSecond);
}

std::int64_t scriptedPassCount() {
    return session.passes;
}

bool scriptFinished() {
    return session.next >= session.events.size();
}

void beginScriptedPass() {
    if (!session.active) {
        return;
    }
    // From the pass count, not by adding a rounded step, so the clock never
    // drifts from passes times the step.
    ++session.passes;
    session.now =
        toTicks(static_cast<double>(session.passes) * session.stepSeconds) + session.polledTicks;
    session.pollsThisPass = 0;
}

void notePoll() {
    if (session.active && ++session.pollsThisPass > scriptedFreePollsPerPass) {
        session.now += session.pollStep;
        session.polledTicks += session.pollStep;
    }
}

void applyDueScriptEvents() {
    while (session.next < session.events.size() &&
           session.events[session.next].ticks <= session.now) {
        apply(session.events[session.next].event);
        ++session.next;
    }
    if (!session.ended && session.now >= session.end) {
        // Later events would press keys nothing releases any more.
        session.ended = true;
        session.next = session.events.size();
        releaseEverything();
    }
}

std::uint32_t scriptedControllerState(std::uint32_t index, ControllerState* state) {
    if (index >= session.pads.size() || state == nullptr || !session.pads[index].connected) {
        return ControllerNotConnected;
    }
    state->packetNumber = session.pads[index].packet;
    state->gamepad = session.pads[index].state;
    return ControllerOk;
}

std::int64_t scriptedTicks() {
    // The counter counts from the machine's start, an hour before the script's:
    // a timer the game never started then reads as long expired, as it would
    // on a real machine.
    return session.now + toTicks(3600.0);
}

std::time_t scriptedCalendarTime() {
    std::tm start{};
    start.tm_year = 2007 - 1900;
    start.tm_mon = 3;
    start.tm_mday = 1;
    start.tm_hour = 9;
    start.tm_min = 5;
    start.tm_isdst = -1;
    return std::mktime(&start);
}
