#pragma once

#include <cstdint>

// Key state by virtual-key code (see formats/input_codes.h). Every call first pumps the
// platform's pending events, so a loop that polls a key sees it released.

// Bit 15 is set while the key is held at the moment of the call. Only the low
// 8 bits of the code are used.
std::int16_t asyncKeyState(int virtualKey);

// How many times the key has gone down since the program started: a key
// pressed and released between two calls still shows as one press more.
std::uint32_t keyDownCount(int virtualKey);

// One byte per virtual-key code; a held key has bit 7 set. Returns false if the
// state could not be read (the array is then all zero).
bool keyboardState(std::uint8_t state[256]);
