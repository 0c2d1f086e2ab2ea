#pragma once

#include <optional>
#include <string>
#include <string_view>

// Keys by name, as the input scripts and the settings file write them: A..Z,
// 0..9, SPACE, RETURN, ESCAPE, BACK, UP, DOWN, LEFT, RIGHT, NUMPAD0..NUMPAD9,
// OEM_3, F1..F12, or any code 0x01..0xFF in hex.
std::optional<int> virtualKeyNamed(std::string_view name);
// The name virtualKeyNamed reads back as the code; 0x.. for a code without one.
std::string virtualKeyName(int code);
