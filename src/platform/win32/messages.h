#pragma once

#include <cstdint>

#include "platform/win32/window.h"

// The window message queue, with the Windows message numbers the game's
// window procedure switches on.
namespace msg {
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t GetMinMaxInfo = 0x0024;
inline constexpr std::uint32_t DisplayChange = 0x007E;
inline constexpr std::uint32_t SysCommand = 0x0112;
inline constexpr std::uint32_t EnterSizeMove = 0x0231;
inline constexpr std::uint32_t ExitSizeMove = 0x0232;
}  // namespace msg

// wParam of msg::Size.
namespace sizeType {
inline constexpr std::uint64_t Restored = 0;
inline constexpr std::uint64_t Minimized = 1;
inline constexpr std::uint64_t Maximized = 2;
inline constexpr std::uint64_t MaxShow = 3;
inline constexpr std::uint64_t MaxHide = 4;
}  // namespace sizeType

// wParam of msg::SysCommand.
namespace sysCommand {
inline constexpr std::uint64_t ScreenSave = 0xF140;
inline constexpr std::uint64_t MonitorPower = 0xF170;
}  // namespace sysCommand

// lParam of msg::GetMinMaxInfo points at this.
struct MinMaxInfo {
    int minTrackWidth = 0;
    int minTrackHeight = 0;
};

struct Message {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

// Takes at most one message off the queue without waiting; false if none.
bool peekMessage(Message& out);
// Sleeps until an event arrives or the milliseconds have passed, as a program
// with nothing to show waits; under the scripted platform it returns at once.
void waitForEvents(int milliseconds);
void translateMessage(const Message& message);
// Calls the window's procedure; a message without a window is not dispatched.
std::int64_t dispatchMessage(const Message& message);
void postQuitMessage(int exitCode);
std::int64_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                    std::uint64_t wParam, std::int64_t lParam);
