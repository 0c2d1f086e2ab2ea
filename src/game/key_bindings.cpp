#include "game/key_bindings.h"

#include "formats/input_codes.h"

namespace {

constexpr std::array<std::string_view, shipActionCount> actionNames = {
    "thrust", "turn_left", "turn_right", "starboard", "port", "special", "boost"};

}  // namespace

std::string_view shipActionName(ShipAction action) {
    return actionNames[static_cast<std::size_t>(action)];
}

std::optional<ShipAction> shipActionNamed(std::string_view name) {
    for (ShipAction action : shipActions) {
        if (shipActionName(action) == name) {
            return action;
        }
    }
    return std::nullopt;
}

KeyBindings KeyBindings::standard() {
    KeyBindings bindings;
    bindings.keys_ = {
        {{'W', 'A', 'D', 'T', 'Y', 'U', 'G'},
         {key::Up, key::Left, key::Right, key::Numpad1, key::Numpad2, key::Numpad3, key::Numpad0}}};
    return bindings;
}

int KeyBindings::key(int player, ShipAction action) const {
    return keys_[player == 2][static_cast<std::size_t>(action)];
}

void KeyBindings::setKey(int player, ShipAction action, int virtualKey) {
    keys_[player == 2][static_cast<std::size_t>(action)] = virtualKey;
}

std::optional<int> KeyBindings::firstClash() const {
    std::array<bool, 256> seen{};
    for (const auto& player : keys_) {
        for (int key : player) {
            if (seen[key & 0xFF]) {
                return key;
            }
            seen[key & 0xFF] = true;
        }
    }
    return std::nullopt;
}
