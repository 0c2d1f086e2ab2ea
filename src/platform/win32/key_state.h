#pragma once

#include <cstdint>

// Internal to the platform layer: which virtual keys are held, fed by SDL's key
// events or by an input script.
void setScancodeHeld(int scancode, bool held);
void setVirtualKeyHeld(int virtualKey, bool held);
void releaseAllKeys();
bool virtualKeyHeld(int virtualKey);
// How many times the virtual key has gone down since the program started.
std::uint32_t virtualKeyPresses(int virtualKey);

// The virtual keys an SDL scancode stands for: a modifier is both its generic
// and its sided key. Returns how many were written to codes (0, 1 or 2).
int virtualKeysForScancode(int scancode, int codes[2]);
