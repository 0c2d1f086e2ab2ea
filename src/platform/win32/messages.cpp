#include "platform/win32/messages.h"

#include <algorithm>
#include <deque>

#include "platform/win32/message_queue.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"
#include "platform/win32/window_events.h"

namespace {

std::deque<Message>& queue() {
    static std::deque<Message> messages;
    return messages;
}

// As on the original platform the quit request is a flag, not a queued
// message: it is taken once, after everything queued before it.
bool quitPosted = false;
int quitCode = 0;

}  // namespace

void postWindowMessage(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                       std::int64_t lParam) {
    if (message == msg::Paint) {
        const bool waiting = std::any_of(queue().begin(), queue().end(), [&](const Message& m) {
            return m.window == window && m.message == msg::Paint;
        });
        if (waiting) {
            return;
        }
    }
    queue().push_back(Message{window, message, wParam, lParam});
}

void dropMessagesFor(WindowHandle window) {
    std::erase_if(queue(), [&](const Message& m) { return m.window == window; });
}

bool peekMessage(Message& out) {
    beginScriptedPass();
    pumpPlatformEvents();
    if (!queue().empty()) {
        out = queue().front();
        queue().pop_front();
        return true;
    }
    if (quitPosted) {
        quitPosted = false;
        out = Message{nullptr, msg::Quit, static_cast<std::uint64_t>(quitCode), 0};
        return true;
    }
    return false;
}

void waitForEvents(int milliseconds) {
    if (!scriptedModeActive()) {
        waitForPlatformEvent(milliseconds);
    }
}

// Character messages are not made: the game reads text through the keyboard snapshot.
void translateMessage(const Message& /*message*/) {}

std::int64_t dispatchMessage(const Message& message) {
    const WindowProcedure procedure = windowProcedureOf(message.window);
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(message.window, message.message, message.wParam, message.lParam);
}

void postQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

std::int64_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                    std::uint64_t /*wParam*/, std::int64_t /*lParam*/) {
    if (message == msg::Close) {
        destroyWindow(window);
    }
    return 0;
}
