#pragma once

#include <cstdint>
#include <string>

// One top-level window with its OpenGL 3.3 core context. Messages for the
// window (messages.h) reach its procedure from dispatchMessage, and the
// creation message straight from createWindow.
struct OsWindow;
using WindowHandle = OsWindow*;

using WindowProcedure = std::int64_t (*)(WindowHandle window, std::uint32_t message,
                                         std::uint64_t wParam, std::int64_t lParam);

struct WindowDesc {
    std::string className;  // must have been registered
    std::string title;
    // A window opens in the middle of the screen, and can be resized.
    int width = 800;  // outer size; the drawable fills what the window gives
    int height = 600;
    bool fullscreen = false;
};

// A class is a name with a procedure and an icon file. Registering a name that
// is registered already fails, as does unregistering one that is not. A missing
// or unreadable icon leaves the default icon (one line on stderr).
bool registerWindowClass(const std::string& name, WindowProcedure procedure,
                         const std::string& iconPath);
bool unregisterWindowClass(const std::string& name);

// Creates and shows the window; delivers msg::Create with lParam = creationParam
// before returning. Null (with lastError() set) when no window can be made.
WindowHandle createWindow(const WindowDesc& desc, void* creationParam);
void destroyWindow(WindowHandle window);
std::uint32_t lastError();

void setWindowUserData(WindowHandle window, void* data);
void* windowUserData(WindowHandle window);

// The name the desktop knows the program's windows by (their X11 class, their
// Wayland application id), which its desktop entry gives as StartupWMClass;
// for the windows made from now on. A name the user chose stays.
void setWindowAppId(const std::string& appId);

void showCursor(bool show);
// Puts the cursor in the middle of the window's client area, wherever the
// window system placed the window.
void centreCursorInWindow(WindowHandle window);

// The window's OpenGL context. setSwapInterval(1) asks for vertical sync and
// returns false where the driver cannot give it.
bool makeContextCurrent(WindowHandle window);
void swapBuffers(WindowHandle window);
bool setSwapInterval(int interval);
void drawableSize(WindowHandle window, int& width, int& height);
