#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The input script of the scripted platform: one timed event a line, times in
// seconds on the virtual clock, "#" starts a comment.
//
//   0.50 key down RETURN        key down/up/tap NAME (tap: up one clock step later)
//   2.00 pad 0 connect          pad N connect/disconnect, N 0 or 1
//   2.00 pad 0 button A down    A B X Y START BACK LB RB LS RS UP DOWN LEFT RIGHT
//   2.00 pad 0 lx -32768        lx ly rx ry -32768..32767 (up positive), lt rt 0..255
//   3.00 window close           close, activate, deactivate, minimize, restore,
//                               move begin, move end
//
// Key names: A..Z, 0..9, SPACE, RETURN, ESCAPE, BACK, UP, DOWN, LEFT, RIGHT,
// NUMPAD0..NUMPAD9, OEM_3, F1..F12, or a code in hex such as 0xC0.
//
// A recorded game also says how it is replayed, in lines without a time:
//
//   option seed 12345           the seed of the game's random numbers
//   option start-time 1767600000  the calendar time the game began at
//   option start game           the program starts in the game, no intro or menu
//   option until 95.25          the run ends when the clock reaches it

enum class ScriptAction {
    KeyDown,
    KeyUp,
    KeyTap,
    PadConnect,
    PadDisconnect,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    WindowClose,
    WindowActivate,
    WindowDeactivate,
    WindowMinimize,
    WindowRestore,
    WindowMoveBegin,
    WindowMoveEnd,
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

struct ScriptEvent {
    double time = 0.0;
    int line = 0;
    ScriptAction action = ScriptAction::KeyDown;
    int key = 0;               // virtual-key code, for key actions
    int pad = 0;               // 0 or 1, for pad actions
    std::uint16_t button = 0;  // controller button bit
    PadAxis axis = PadAxis::LeftX;
    int value = 0;  // axis value
};

// What a script's option lines ask for; unset when it has none.
struct ScriptOptions {
    std::optional<unsigned> seed;
    std::optional<std::int64_t> startTime;
    bool startInGame = false;
    std::optional<double> until;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in file order
    ScriptOptions options;
    double lastEventTime() const;  // 0 for an empty script
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const;  // "line N: reason"
};

// Refuses the whole script at its first malformed or over-long line.
bool parseInputScript(std::string_view text, InputScript& out, ScriptError& error);
