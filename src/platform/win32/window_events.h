#pragma once

#include <SDL_events.h>

#include "platform/win32/window.h"

// Internal to the platform layer: SDL's window events become the messages the
// window procedure knows. SDL reports a drag as one step, so a move or a resize
// arrives as its start and end together.
void queueWindowEvent(const SDL_WindowEvent& event);
// A request to end the program from outside (a signal): every window is asked
// to close, or the quit message is posted when there is none.
void queueCloseForAllWindows();
void queueDisplayChange();
// Alt+Enter: a window becomes the desktop's full-screen window, or a window
// again; what it shows is scaled as before.
void toggleFullscreen(std::uint32_t windowId);

bool windowIsLive(WindowHandle window);
// The most recently created window still open, or null.
WindowHandle newestWindow();

// The procedure of a live window, or null.
WindowProcedure windowProcedureOf(WindowHandle window);
