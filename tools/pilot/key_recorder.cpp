#include "key_recorder.h"

#include <cstdio>

#include "formats/input_codes.h"
#include "platform/win32/key_state.h"

namespace {

// The script's name for each key the pilot presses.
std::string scriptName(int key) {
    switch (key) {
        case key::Up:
            return "UP";
        case key::Left:
            return "LEFT";
        case key::Right:
            return "RIGHT";
        default:
            break;
    }
    if (key >= key::Numpad0 && key <= key::Numpad0 + 9) {
        return "NUMPAD" + std::to_string(key - key::Numpad0);
    }
    return std::string(1, static_cast<char>(key));
}

}  // namespace

void KeyRecorder::write(double seconds, int key, bool down) {
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", seconds);
    text_ += std::string(time) + " key " + (down ? "down " : "up ") + scriptName(key) + "\n";
    setVirtualKeyHeld(key, down);
}

void KeyRecorder::hold(const std::vector<int>& keys, double seconds) {
    const std::set<int> wanted(keys.begin(), keys.end());
    for (int key : held_) {
        if (wanted.count(key) == 0) {
            write(seconds, key, false);
        }
    }
    for (int key : wanted) {
        if (held_.count(key) == 0) {
            write(seconds, key, true);
        }
    }
    held_ = wanted;
}
