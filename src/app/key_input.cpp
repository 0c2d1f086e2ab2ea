#include "app/key_input.h"

#include "platform/win32/keyboard.h"

bool isKeyDown(int virtualKey) {
    return (asyncKeyState(virtualKey & 0xFF) & 0x8000) != 0;
}

std::uint32_t keyPressCount(int virtualKey) {
    return keyDownCount(virtualKey & 0xFF);
}
