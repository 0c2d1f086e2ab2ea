#include "game/key_bindings.h"

#include "formats/input_codes.h"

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
