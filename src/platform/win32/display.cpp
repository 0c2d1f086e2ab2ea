#include "platform/win32/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"

namespace {

bool drawsNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool askedFor(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = asked != nullptr ? asked : "";
    while (!list.empty()) {
        const std::string_view name = list.substr(0, list.find(','));
        if (name.size() == driver.size() &&
            SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
            return true;
        }
        list.remove_prefix(std::min(list.size(), name.size() + 1));
    }
    return false;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string missingDisplay() {
    if (std::string fault = sdlVideoFault(); !fault.empty()) {
        return fault;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && drawsNowhere(driver) && !askedFor(driver)) {
        return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")
                   ? "the display that DISPLAY or WAYLAND_DISPLAY names cannot be reached"
                   : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    // Loaded for good: the windows share it, and a Mesa unloaded at exit
    // leaves the blocks it keeps for the process behind, unfreed.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        return std::string("no OpenGL for it: ") + SDL_GetError();
    }
    return {};
}

bool usableScreenSize(int& width, int& height) {
    if (scriptedModeActive() || !ensureSdlVideo()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_Rect bounds;
    if (driver == nullptr || drawsNowhere(driver) || SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        return false;
    }
    width = bounds.w;
    height = bounds.h;
    return width > 0 && height > 0;
}
