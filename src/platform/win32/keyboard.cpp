#include "platform/win32/keyboard.h"

#include "platform/win32/key_state.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"

std::int16_t asyncKeyState(int virtualKey) {
    notePoll();
    pumpPlatformEvents();
    return virtualKeyHeld(virtualKey & 0xFF) ? static_cast<std::int16_t>(0x8000) : 0;
}

std::uint32_t keyDownCount(int virtualKey) {
    notePoll();
    pumpPlatformEvents();
    return virtualKeyPresses(virtualKey);
}

bool keyboardState(std::uint8_t state[256]) {
    notePoll();
    pumpPlatformEvents();
    for (int code = 0; code < 256; ++code) {
        state[code] = virtualKeyHeld(code) ? 0x80 : 0;
    }
    return true;
}
