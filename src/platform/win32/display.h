#pragma once

#include <string>

// Why there is no display to show the game's window on, or empty when there
// is one. Where SDL finds no display it falls back to a driver that draws
// nowhere; that counts as none unless SDL_VIDEODRIVER asked for it, as a
// headless run does. A display whose OpenGL cannot be loaded (an offscreen
// driver without EGL) counts as none too.
std::string missingDisplay();

// The room the desktop leaves for a window on the first screen, its panels
// taken off; false where that is not known, on a driver that draws nowhere,
// and always under the scripted platform, whose runs must not depend on the
// machine's screen.
bool usableScreenSize(int& width, int& height);
