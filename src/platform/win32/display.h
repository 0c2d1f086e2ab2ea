#pragma once

#include <string>

// Why there is no display to show the game's window on, or empty when there
// is one. Where SDL finds no display it falls back to a driver that draws
// nowhere; that counts as none unless SDL_VIDEODRIVER asked for it, as a
// headless run does. A display whose OpenGL cannot be loaded (an offscreen
// driver without EGL) counts as none too.
std::string missingDisplay();
