#include "key_recorder.h"

#include <cstdio>

#include "formats/key_names.h"
#include "platform/win32/key_state.h"

void KeyRecorder::write(double seconds, int key, bool down) {
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", seconds);
    text_ += std::string(time) + " key " + (down ? "down " : "up ") + virtualKeyName(key) + "\n";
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
