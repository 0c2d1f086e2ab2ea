#include "app/key_input.h"

#include "platform/win32/keyboard.h"

bool isKeyDown(int virtualKey) {
    return (asyncKeyState(virtualKey & 0xFF) & 0x8000) != 0;
}
