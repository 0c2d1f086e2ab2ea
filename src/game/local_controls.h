#pragma once

#include <span>

#include "app/key_presses.h"
#include "game/pass_command.h"

// Both players' commands from this machine: the keyboard through the key
// bindings, and controllers 0 and 1. Escape and the backquote go with player 1;
// the backquote also when it was pressed and let go since the last command,
// which the presses keep count of.
PassCommand readLocalCommand(KeyPresses& presses);

// The design's keys for each control, player 1's and player 2's.
struct KeyBinding {
    int player1Key;
    int player2Key;
    ControlKey control;
};
std::span<const KeyBinding> defaultKeyBindings();
