#pragma once

#include <cstdint>

// True while the key with this virtual-key code is held at the moment of the
// call; only the low 8 bits of the code count.
bool isKeyDown(int virtualKey);

// How many times the key has gone down since the program started.
std::uint32_t keyPressCount(int virtualKey);
