#include "platform/win32/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files/report.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_session.h"
#include "platform/win32/window_class.h"
#include "platform/win32/window_events.h"

struct OsWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    bool alive = true;
    bool destroying = false;
    // The size Alt+Enter gives back to a full-screen window.
    int windowedWidth = 0;
    int windowedHeight = 0;
};

namespace {

// Windows are never freed while the program runs, so a handle kept after its
// window closed (the game destroys it twice) is recognised as dead rather than
// mistaken for a newer window at the same address.
std::vector<std::unique_ptr<OsWindow>>& allWindows() {
    static std::vector<std::unique_ptr<OsWindow>> windows;
    return windows;
}

std::uint32_t lastWindowError = 0;

// Our own codes: the game only shows the number.
constexpr std::uint32_t errorNoClass = 1;
constexpr std::uint32_t errorNoVideo = 2;
constexpr std::uint32_t errorNoWindow = 3;
constexpr std::uint32_t errorNoContext = 4;
constexpr std::uint32_t errorRefused = 5;

WindowHandle fail(std::uint32_t code, const char* what) {
    lastWindowError = code;
    reportFault("platform", std::string("window creation failed: ") + what, SDL_GetError());
    return nullptr;
}

OsWindow* liveWindowWithId(Uint32 id) {
    for (const auto& window : allWindows()) {
        if (window->alive && SDL_GetWindowID(window->window) == id) {
            return window.get();
        }
    }
    return nullptr;
}

void requestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// The game gives the outer size; SDL sizes the client area, so take the frame
// off where the window system has one.
void fitOuterSize(SDL_Window* window, int width, int height) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        return;
    }
    if (top + left + bottom + right == 0) {
        return;
    }
    SDL_SetWindowSize(window, std::max(1, width - left - right),
                      std::max(1, height - top - bottom));
}

void applyIcon(SDL_Window* window, const IconImage* icon) {
    if (icon == nullptr) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon->rgba.data()), icon->width, icon->height, 32,
        icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void releaseWindow(OsWindow& window) {
    if (SDL_GL_GetCurrentContext() == window.context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    SDL_GL_DeleteContext(window.context);
    SDL_DestroyWindow(window.window);
    window.context = nullptr;
    window.window = nullptr;
    window.alive = false;
}

}  // namespace

WindowHandle createWindow(const WindowDesc& desc, void* creationParam) {
    const WindowClass* windowClass = findWindowClass(desc.className);
    if (windowClass == nullptr) {
        lastWindowError = errorNoClass;
        reportFault("platform", "window creation failed",
                    "class \"" + desc.className + "\" is not registered");
        return nullptr;
    }
    if (!ensureSdlVideo()) {
        return fail(errorNoVideo, "no video");
    }
    requestContextAttributes();
    // Full screen is the desktop's own full-screen window: the screen keeps
    // its mode, and the frame is scaled to it with its shape kept.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    SDL_Rect place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width, desc.height};
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made the screen's size too, so that it covers the screen where no
        // window manager is there to make it full screen.
        SDL_GetDisplayBounds(0, &place);
    }
    SDL_Window* sdlWindow =
        SDL_CreateWindow(desc.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (sdlWindow == nullptr) {
        return fail(errorNoWindow, "no window");
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        SDL_DestroyWindow(sdlWindow);
        return fail(errorNoContext, "no OpenGL 3.3 core context");
    }
    if (!desc.fullscreen) {
        fitOuterSize(sdlWindow, desc.width, desc.height);
        SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    applyIcon(sdlWindow, windowClass->icon.get());

    auto window = std::make_unique<OsWindow>();
    window->window = sdlWindow;
    window->context = context;
    window->procedure = windowClass->procedure;
    window->windowedWidth = desc.width;
    window->windowedHeight = desc.height;
    if (!desc.fullscreen) {
        SDL_GetWindowSize(sdlWindow, &window->windowedWidth, &window->windowedHeight);
    }
    OsWindow* handle = window.get();
    allWindows().push_back(std::move(window));

    if (handle->procedure(handle, msg::Create, 0, reinterpret_cast<std::int64_t>(creationParam)) ==
        -1) {
        destroyWindow(handle);
        lastWindowError = errorRefused;
        return nullptr;
    }
    MinMaxInfo limits;
    handle->procedure(handle, msg::GetMinMaxInfo, 0, reinterpret_cast<std::int64_t>(&limits));
    if (limits.minTrackWidth > 0 && limits.minTrackHeight > 0 && windowIsLive(handle)) {
        SDL_SetWindowMinimumSize(sdlWindow, limits.minTrackWidth, limits.minTrackHeight);
    }
    return windowIsLive(handle) ? handle : nullptr;
}

void destroyWindow(WindowHandle window) {
    if (!windowIsLive(window) || window->destroying) {
        return;
    }
    window->destroying = true;
    window->procedure(window, msg::Destroy, 0, 0);
    dropMessagesFor(window);
    releaseWindow(*window);
}

std::uint32_t lastError() {
    return lastWindowError;
}

void setWindowUserData(WindowHandle window, void* data) {
    if (windowIsLive(window)) {
        window->userData = data;
    }
}

void* windowUserData(WindowHandle window) {
    return windowIsLive(window) ? window->userData : nullptr;
}

void setWindowAppId(const std::string& appId) {
    // SDL reads these from the environment as it makes each window.
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

void showCursor(bool show) {
    if (ensureSdlVideo()) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void centreCursorInWindow(WindowHandle window) {
    if (!windowIsLive(window)) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->window, &width, &height);
    SDL_WarpMouseInWindow(window->window, width / 2, height / 2);
}

bool makeContextCurrent(WindowHandle window) {
    if (window == nullptr) {
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    }
    return windowIsLive(window) && SDL_GL_MakeCurrent(window->window, window->context) == 0;
}

void swapBuffers(WindowHandle window) {
    if (windowIsLive(window)) {
        SDL_GL_SwapWindow(window->window);
    }
}

bool setSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        return false;
    }
    // Some drivers accept the request and still never wait; an offscreen
    // surface has no retrace to wait for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    return interval == 0 || (!offscreen && SDL_GL_GetSwapInterval() == interval);
}

void drawableSize(WindowHandle window, int& width, int& height) {
    width = 0;
    height = 0;
    if (windowIsLive(window)) {
        SDL_GL_GetDrawableSize(window->window, &width, &height);
    }
}

bool windowIsLive(WindowHandle window) {
    if (window == nullptr) {
        return false;
    }
    for (const auto& candidate : allWindows()) {
        if (candidate.get() == window) {
            return candidate->alive;
        }
    }
    return false;
}

WindowHandle newestWindow() {
    const auto& windows = allWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->alive) {
            return it->get();
        }
    }
    return nullptr;
}

void queueWindowEvent(const SDL_WindowEvent& event) {
    OsWindow* window = liveWindowWithId(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            postWindowMessage(window, msg::Close);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            postWindowMessage(window, msg::Activate, 1);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            postWindowMessage(window, msg::Activate, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            postWindowMessage(window, msg::Size, sizeType::Minimized);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            postWindowMessage(window, msg::Size, sizeType::Maximized);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            postWindowMessage(window, msg::Size, sizeType::Restored);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            postWindowMessage(window, msg::Paint);
            break;
        case SDL_WINDOWEVENT_MOVED:
            postWindowMessage(window, msg::EnterSizeMove);
            postWindowMessage(window, msg::ExitSizeMove);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const std::int64_t size =
                (static_cast<std::int64_t>(event.data2 & 0xFFFF) << 16) | (event.data1 & 0xFFFF);
            postWindowMessage(window, msg::EnterSizeMove);
            postWindowMessage(window, msg::Size, sizeType::Restored, size);
            postWindowMessage(window, msg::ExitSizeMove);
            break;
        }
        default:
            break;
    }
}

void toggleFullscreen(std::uint32_t windowId) {
    OsWindow* window = liveWindowWithId(windowId);
    if (window == nullptr) {
        return;
    }
    SDL_Window* sdlWindow = window->window;
    const bool full = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowSize(sdlWindow, &window->windowedWidth, &window->windowedHeight);
    }
    if (SDL_SetWindowFullscreen(sdlWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return;
    }
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    if (full) {
        // A window made full screen had the screen's size from the start.
        SDL_SetWindowSize(sdlWindow, window->windowedWidth, window->windowedHeight);
        SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void queueCloseForAllWindows() {
    bool any = false;
    for (const auto& window : allWindows()) {
        if (window->alive) {
            postWindowMessage(window.get(), msg::Close);
            any = true;
        }
    }
    if (!any) {
        postQuitMessage(0);
    }
}

void queueDisplayChange() {
    for (const auto& window : allWindows()) {
        if (window->alive) {
            postWindowMessage(window.get(), msg::DisplayChange);
        }
    }
}

WindowProcedure windowProcedureOf(WindowHandle window) {
    return windowIsLive(window) ? window->procedure : nullptr;
}
