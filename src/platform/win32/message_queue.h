#pragma once

#include <cstdint>

#include "platform/win32/window.h"

// Internal to the platform layer: what the event pump and the script post.
// A paint already waiting for its window is not queued twice.
void postWindowMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam = 0,
                       std::int64_t lParam = 0);
void dropMessagesFor(WindowHandle window);
