#include "platform/win32/sdl_session.h"

#include <SDL.h>

#include <csignal>
#include <map>
#include <string>

#include "platform/files/report.h"
#include "platform/win32/key_state.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/window_events.h"
#include "platform/xinput/controller_slots.h"

namespace {

volatile std::sig_atomic_t endSignalled = 0;

extern "C" void noteEndSignal(int) {
    endSignalled = 1;
}

// SDL turns SIGINT and SIGTERM into its quit event once it runs; a hang-up or
// a quit from the terminal ends the game the same way, with its log closed,
// rather than killing it. A signal someone chose to ignore (nohup) stays so.
void watchEndSignals() {
    static bool watching = false;
    if (watching) {
        return;
    }
    watching = true;
    struct sigaction note {};
    note.sa_handler = noteEndSignal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (const int signal : {SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            sigaction(signal, &note, nullptr);
        }
    }
}

bool startedSdl(Uint32 flag) {
    if (SDL_InitSubSystem(flag) != 0) {
        return false;
    }
    watchEndSignals();
    return true;
}

// Why a subsystem cannot start, or empty once it runs. A failure is kept and
// not tried again: the game asks for controllers every frame.
std::string startSubsystem(Uint32 flag) {
    static std::map<Uint32, std::string> failures;
    if (SDL_WasInit(flag) == flag) {
        return {};
    }
    if (const auto failed = failures.find(flag); failed != failures.end()) {
        return failed->second;
    }
    // Our window procedure decides what closing means; SDL must not add a quit
    // event of its own when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (startedSdl(flag)) {
        return {};
    }
    const std::string why = SDL_GetError();
    return failures[flag] = why.empty() ? "SDL gives no reason" : why;
}

// A subsystem that cannot start is reported once.
bool initSubsystem(Uint32 flag, const char* what) {
    static Uint32 reported = 0;
    const std::string why = startSubsystem(flag);
    if (why.empty()) {
        return true;
    }
    if ((reported & flag) == 0) {
        reportFault("platform", std::string("cannot start SDL ") + what, why);
        reported |= flag;
    }
    return false;
}

// Alt+Enter, as the desktop's programs take it; the game never sees it.
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.type == SDL_KEYDOWN && key.repeat == 0 && (key.keysym.mod & KMOD_ALT) != 0 &&
           (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER);
}

void routeEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (isFullscreenToggle(event.key)) {
                toggleFullscreen(event.key.windowID);
                break;
            }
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

std::string sdlVideoFault() {
    return startSubsystem(SDL_INIT_VIDEO);
}

bool ensureSdlVideo() {
    return initSubsystem(SDL_INIT_VIDEO, "video");
}

bool ensureSdlControllers() {
    return initSubsystem(SDL_INIT_GAMECONTROLLER, "game controllers");
}

void waitForPlatformEvent(int milliseconds) {
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
    }
}

void pumpPlatformEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        startedSdl(SDL_INIT_EVENTS);
    }
    SDL_PumpEvents();
    SDL_Event event;
    const bool scripted = scriptedModeActive();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        // An interrupt still ends a scripted run, and a replay's window can be
        // closed; the machine's input does not reach either.
        if (!scripted || event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && scriptedAtRealSpeed())) {
            routeEvent(event);
        }
    }
    if (endSignalled != 0) {
        endSignalled = 0;
        queueCloseForAllWindows();
    }
    if (scripted) {
        applyDueScriptEvents();
    }
}
