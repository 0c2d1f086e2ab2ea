#include "platform/win32/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files/report.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"

namespace {

// Drivers that draw nowhere would leave a box nobody can close.
bool hasDisplay() {
    if (scriptedModeActive() || !ensureSdlVideo()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0;
}

}  // namespace

void showMessageBox(const char* text, const char* caption) {
    if (hasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0) {
        return;
    }
    // A line of its own on standard error, as every fault is.
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    reportFault(caption, line);
}
