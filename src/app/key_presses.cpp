#include "app/key_presses.h"

#include <utility>

KeyPresses::KeyPresses(PressCount count) : count_(std::move(count)) {}

bool KeyPresses::take(int virtualKey) {
    const std::uint32_t now = count_(virtualKey);
    const auto [entry, first] = taken_.try_emplace(virtualKey, now);
    const bool pressed = !first && entry->second != now;
    entry->second = now;
    return pressed;
}

bool KeyPresses::waiting(int virtualKey) const {
    const auto entry = taken_.find(virtualKey);
    return entry != taken_.end() && entry->second != count_(virtualKey);
}

void KeyPresses::takeAll() {
    for (auto& [virtualKey, taken] : taken_) {
        taken = count_(virtualKey);
    }
}
