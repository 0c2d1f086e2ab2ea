#pragma once

#include "app/key_presses.h"
#include "game/key_bindings.h"
#include "game/pass_command.h"

// Both players' commands from this machine: the keyboard through the key
// bindings, and controllers 0 and 1. Escape, the backquote and the pause key
// go with player 1; the backquote and the pause key also when they were
// pressed and let go since the last command, which the presses keep count of.
PassCommand readLocalCommand(const KeyBindings& keys, KeyPresses& presses);

// The command's bit for a ship action.
ControlKey controlKeyOf(ShipAction action);
