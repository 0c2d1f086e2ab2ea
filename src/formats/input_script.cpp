#include "formats/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "formats/input_codes.h"
#include "formats/key_names.h"
#include "formats/text_lines.h"

namespace {

// Far longer than any event with its comment.
constexpr std::size_t maxLineLength = 4096;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        out.push_back(line.substr(start, end - start));
        at = end;
    }
    return out;
}

std::optional<long> integer(std::string_view text, int base = 10) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint16_t> buttonBit(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        std::uint16_t bit;
    } buttons[] = {
        {"A", gamepad::A},
        {"B", gamepad::B},
        {"X", gamepad::X},
        {"Y", gamepad::Y},
        {"START", gamepad::Start},
        {"BACK", gamepad::Back},
        {"LB", gamepad::LeftShoulder},
        {"RB", gamepad::RightShoulder},
        {"LS", gamepad::LeftThumb},
        {"RS", gamepad::RightThumb},
        {"UP", gamepad::DpadUp},
        {"DOWN", gamepad::DpadDown},
        {"LEFT", gamepad::DpadLeft},
        {"RIGHT", gamepad::DpadRight},
    };
    for (const auto& entry : buttons) {
        if (entry.name == name) {
            return entry.bit;
        }
    }
    return std::nullopt;
}

struct AxisName {
    std::string_view name;
    PadAxis axis;
    int min;
    int max;
};

constexpr AxisName axes[] = {
    {"lx", PadAxis::LeftX, -32768, 32767},  {"ly", PadAxis::LeftY, -32768, 32767},
    {"rx", PadAxis::RightX, -32768, 32767}, {"ry", PadAxis::RightY, -32768, 32767},
    {"lt", PadAxis::LeftTrigger, 0, 255},   {"rt", PadAxis::RightTrigger, 0, 255},
};

std::string quoted(std::string_view word) {
    std::string out;
    out.reserve(word.size() + 2);
    out.append(1, '"').append(word).append(1, '"');
    return out;
}

// Parses the words after the time; returns the reason on failure.
std::optional<std::string> parseKey(const std::vector<std::string_view>& w, ScriptEvent& e) {
    if (w.size() != 4) {
        return "expected \"key down|up|tap NAME\"";
    }
    if (w[2] == "down") {
        e.action = ScriptAction::KeyDown;
    } else if (w[2] == "up") {
        e.action = ScriptAction::KeyUp;
    } else if (w[2] == "tap") {
        e.action = ScriptAction::KeyTap;
    } else {
        return "unknown key action " + quoted(w[2]) + " (down, up or tap)";
    }
    const auto code = virtualKeyNamed(w[3]);
    if (!code) {
        return "unknown key " + quoted(w[3]);
    }
    e.key = *code;
    return std::nullopt;
}

std::optional<std::string> parsePad(const std::vector<std::string_view>& w, ScriptEvent& e) {
    if (w.size() < 4) {
        return "expected \"pad N\" and an action";
    }
    const auto pad = integer(w[2]);
    if (!pad || *pad < 0 || *pad > 1) {
        return "pad " + quoted(w[2]) + " is not 0 or 1";
    }
    e.pad = static_cast<int>(*pad);
    const std::string_view action = w[3];
    if (action == "connect" || action == "disconnect") {
        if (w.size() != 4) {
            return "unexpected words after " + quoted(action);
        }
        e.action = action == "connect" ? ScriptAction::PadConnect : ScriptAction::PadDisconnect;
        return std::nullopt;
    }
    if (action == "button") {
        if (w.size() != 6 || (w[5] != "down" && w[5] != "up")) {
            return "expected \"pad N button NAME down|up\"";
        }
        const auto bit = buttonBit(w[4]);
        if (!bit) {
            return "unknown button " + quoted(w[4]);
        }
        e.action = w[5] == "down" ? ScriptAction::PadButtonDown : ScriptAction::PadButtonUp;
        e.button = *bit;
        return std::nullopt;
    }
    for (const AxisName& a : axes) {
        if (a.name == action) {
            if (w.size() != 5) {
                return "expected \"pad N " + std::string(action) + " VALUE\"";
            }
            const auto value = integer(w[4]);
            if (!value || *value < a.min || *value > a.max) {
                return std::string(action) + " value " + quoted(w[4]) + " is not in " +
                       std::to_string(a.min) + ".." + std::to_string(a.max);
            }
            e.action = ScriptAction::PadAxis;
            e.axis = a.axis;
            e.value = static_cast<int>(*value);
            return std::nullopt;
        }
    }
    return "unknown pad action " + quoted(action);
}

std::optional<std::string> parseWindow(const std::vector<std::string_view>& w, ScriptEvent& e) {
    static constexpr struct {
        std::string_view first;
        std::string_view second;
        ScriptAction action;
    } actions[] = {
        {"close", "", ScriptAction::WindowClose},
        {"activate", "", ScriptAction::WindowActivate},
        {"deactivate", "", ScriptAction::WindowDeactivate},
        {"minimize", "", ScriptAction::WindowMinimize},
        {"restore", "", ScriptAction::WindowRestore},
        {"move", "begin", ScriptAction::WindowMoveBegin},
        {"move", "end", ScriptAction::WindowMoveEnd},
    };
    for (const auto& a : actions) {
        const std::size_t size = a.second.empty() ? 3 : 4;
        if (w.size() == size && w[2] == a.first && (a.second.empty() || w[3] == a.second)) {
            e.action = a.action;
            return std::nullopt;
        }
    }
    return "unknown window event (close, activate, deactivate, minimize, restore, "
           "move begin, move end)";
}

std::optional<std::string> parseOption(const std::vector<std::string_view>& w,
                                       ScriptOptions& options) {
    const auto count = [&](std::size_t n) { return w.size() == n; };
    if (count(3) && w[1] == "seed") {
        const auto seed = integer(w[2]);
        if (!seed || *seed < 0 || *seed > 4294967295L) {
            return "seed " + quoted(w[2]) + " is not a whole number from 0 to 4294967295";
        }
        options.seed = static_cast<unsigned>(*seed);
        return std::nullopt;
    }
    if (count(3) && w[1] == "start-time") {
        const auto time = integer(w[2]);
        if (!time || *time < 0) {
            return "start time " + quoted(w[2]) + " is not a number of seconds since 1970";
        }
        options.startTime = *time;
        return std::nullopt;
    }
    if (count(3) && w[1] == "start" && w[2] == "game") {
        options.startInGame = true;
        return std::nullopt;
    }
    if (count(3) && w[1] == "until") {
        double until = 0.0;
        const char* end = w[2].data() + w[2].size();
        const auto [ptr, ec] = std::from_chars(w[2].data(), end, until);
        if (ec != std::errc() || ptr != end || !std::isfinite(until) || until < 0.0) {
            return "until " + quoted(w[2]) + " is not a number of seconds";
        }
        options.until = until;
        return std::nullopt;
    }
    return "unknown option (seed N, start-time N, start game, until SECONDS)";
}

std::optional<std::string> parseLine(std::string_view line, ScriptEvent& e) {
    const std::vector<std::string_view> w = words(line);
    if (w.size() < 2) {
        return "expected a time and an event";
    }
    double time = 0.0;
    const char* end = w[0].data() + w[0].size();
    const auto [ptr, ec] = std::from_chars(w[0].data(), end, time);
    if (ec != std::errc() || ptr != end || !std::isfinite(time) || time < 0.0) {
        return "time " + quoted(w[0]) + " is not a number of seconds";
    }
    e.time = time;
    if (w[1] == "key") {
        return parseKey(w, e);
    }
    if (w[1] == "pad") {
        return parsePad(w, e);
    }
    if (w[1] == "window") {
        return parseWindow(w, e);
    }
    return "unknown event " + quoted(w[1]) + " (key, pad or window)";
}

}  // namespace

double InputScript::lastEventTime() const {
    double last = 0.0;
    for (const ScriptEvent& e : events) {
        last = std::max(last, e.time);
    }
    return last;
}

std::string ScriptError::message() const {
    return "line " + std::to_string(line) + ": " + reason;
}

bool parseInputScript(std::string_view text, InputScript& out, ScriptError& error) {
    InputScript script;
    TextLines lines(text, maxLineLength);
    for (TextLines::Line read; lines.next(read);) {
        if (read.tooLong) {
            error = ScriptError{read.number,
                                "longer than " + std::to_string(maxLineLength) + " characters"};
            return false;
        }
        const std::string_view line = read.text.substr(0, read.text.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        if (const std::vector<std::string_view> w = words(line); w[0] == "option") {
            if (const auto reason = parseOption(w, script.options)) {
                error = ScriptError{read.number, *reason};
                return false;
            }
            continue;
        }
        ScriptEvent event;
        event.line = read.number;
        if (const auto reason = parseLine(line, event)) {
            error = ScriptError{read.number, *reason};
            return false;
        }
        script.events.push_back(event);
    }
    out = std::move(script);
    return true;
}
