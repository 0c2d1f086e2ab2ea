#pragma once

#include <string>

// A key as the menu shows it to a player: "W", "UP ARROW", "KEYPAD 3", ",".
std::string keyLabel(int virtualKey);
