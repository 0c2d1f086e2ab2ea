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
    bindings.pause_ = 'P';
    return bindings;
}

KeyBindings KeyBindings::laptop() {
    KeyBindings bindings = standard();
    bindings.keys_[1] = {key::Up, key::Left, key::Right, 'J', 'K', 'L', 'M'};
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
    seen[pause_ & 0xFF] = true;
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

bool KeyBindings::isReserved(int virtualKey) {
    return virtualKey == key::Escape || virtualKey == key::Oem3;
}

std::pair<int, ShipAction> KeyBindings::owner(int virtualKey) const {
    for (int player : {1, 2}) {
        for (ShipAction action : shipActions) {
            if (key(player, action) == virtualKey) {
                return {player, action};
            }
        }
    }
    return {0, ShipAction::Thrust};
}

Rebinding KeyBindings::rebind(int player, ShipAction action, int virtualKey) {
    if (isReserved(virtualKey)) {
        return {Rebinding::Reserved};
    }
    if (virtualKey == pause_) {
        return {Rebinding::Taken, 0};
    }
    const auto [ownerPlayer, ownerAction] = owner(virtualKey);
    if (ownerPlayer != 0 && ownerPlayer != player) {
        return {Rebinding::Taken, ownerPlayer, ownerAction};
    }
    const int old = key(player, action);
    setKey(player, action, virtualKey);
    if (ownerPlayer == 0 || ownerAction == action) {
        return {Rebinding::Bound};
    }
    setKey(player, ownerAction, old);
    return {Rebinding::Swapped, player, ownerAction};
}

Rebinding KeyBindings::rebindPause(int virtualKey) {
    if (isReserved(virtualKey)) {
        return {Rebinding::Reserved};
    }
    const auto [ownerPlayer, ownerAction] = owner(virtualKey);
    if (ownerPlayer != 0) {
        return {Rebinding::Taken, ownerPlayer, ownerAction};
    }
    pause_ = virtualKey;
    return {Rebinding::Bound};
}
