#pragma once

#include "game/pass_command.h"

// Both players' commands from this machine: the keyboard through the key
// bindings, and controllers 0 and 1. Escape and the backquote go with player 1.
PassCommand readLocalCommand();
