#include "platform/win32/sdl_session.h"

#include <SDL.h>

#include "platform/files/report.h"
#include "platform/win32/key_state.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/window_events.h"
#include "platform/xinput/controller_slots.h"

namespace {

Uint32 failedSubsystems = 0;

// A subsystem that cannot start is reported once and not tried again: the game
// asks for controllers every frame.
bool initSubsystem(Uint32 flag, const char* what) {
    if (SDL_WasInit(flag) == flag) {
        return true;
    }
    if ((failedSubsystems & flag) != 0) {
        return false;
    }
    // Our window procedure decides what closing means; SDL must not add a quit
    // event of its own when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(flag) == 0) {
        return true;
    }
    reportFault("platform", std::string("cannot start SDL ") + what, SDL_GetError());
    failedSubsystems |= flag;
    return false;
}

void routeEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            setScancodeHeld(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases while another window has focus never reach us.
                releaseAllKeys();
            }
            queueWindowEvent(event.window);
            break;
        case SDL_DISPLAYEVENT:
            queueDisplayChange();
            break;
        case SDL_QUIT:
            queueCloseForAllWindows();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which);
            break;
        default:
            break;
    }
}

}  // namespace

bool ensureSdlVideo() {
    return initSubsystem(SDL_INIT_VIDEO, "video");
}

bool ensureSdlControllers() {
    return initSubsystem(SDL_INIT_GAMECONTROLLER, "game controllers");
}

void pumpPlatformEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    SDL_PumpEvents();
    SDL_Event event;
    const bool scripted = scriptedModeActive();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        // An interrupt still ends a scripted run; the machine's input does not reach it.
        if (!scripted || event.type == SDL_QUIT) {
            routeEvent(event);
        }
    }
    if (scripted) {
        applyDueScriptEvents();
    }
}
