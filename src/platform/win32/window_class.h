#pragma once

#include <memory>
#include <string>

#include "formats/ico.h"
#include "platform/win32/window.h"

// Internal to the platform layer: what a registered class gives its windows.
struct WindowClass {
    WindowProcedure procedure = nullptr;
    std::shared_ptr<const IconImage> icon;  // null keeps the default icon
};

const WindowClass* findWindowClass(const std::string& name);
