#pragma once

#include <string>

#include "platform/win32/window.h"

// Internal to the platform layer: what a registered class gives its windows.
struct WindowClass {
    WindowProcedure procedure = nullptr;
};

const WindowClass* findWindowClass(const std::string& name);
