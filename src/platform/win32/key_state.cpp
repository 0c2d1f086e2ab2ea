#include "platform/win32/key_state.h"

#include <SDL_scancode.h>

#include <array>

#include "formats/input_codes.h"

namespace {

std::array<bool, SDL_NUM_SCANCODES> scancodeDown{};
// How many held scancodes stand for each virtual key: both shift keys hold
// the generic shift key until the last of them is released.
std::array<int, 256> heldCount{};
// Counted on the way down, so a press and its release between two reads is
// still seen; never reset, so every reader keeps its own mark.
std::array<std::uint32_t, 256> pressCount{};

struct ScancodeKey {
    SDL_Scancode scancode;
    int code;
    int generic;  // the side-less modifier, or 0
};

// Positions, not layout characters: the game's keys are places on the board.
constexpr ScancodeKey namedKeys[] = {
    {SDL_SCANCODE_RETURN, key::Return, 0},
    {SDL_SCANCODE_ESCAPE, key::Escape, 0},
    {SDL_SCANCODE_BACKSPACE, key::Back, 0},
    {SDL_SCANCODE_TAB, 0x09, 0},
    {SDL_SCANCODE_SPACE, key::Space, 0},
    {SDL_SCANCODE_MINUS, 0xBD, 0},
    {SDL_SCANCODE_EQUALS, 0xBB, 0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0},
    {SDL_SCANCODE_GRAVE, key::Oem3, 0},
    {SDL_SCANCODE_COMMA, 0xBC, 0},
    {SDL_SCANCODE_PERIOD, 0xBE, 0},
    {SDL_SCANCODE_SLASH, 0xBF, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0},
    {SDL_SCANCODE_PAUSE, 0x13, 0},
    {SDL_SCANCODE_INSERT, 0x2D, 0},
    {SDL_SCANCODE_HOME, 0x24, 0},
    {SDL_SCANCODE_PAGEUP, 0x21, 0},
    {SDL_SCANCODE_DELETE, 0x2E, 0},
    {SDL_SCANCODE_END, 0x23, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0},
    {SDL_SCANCODE_RIGHT, key::Right, 0},
    {SDL_SCANCODE_LEFT, key::Left, 0},
    {SDL_SCANCODE_DOWN, key::Down, 0},
    {SDL_SCANCODE_UP, key::Up, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0},
    {SDL_SCANCODE_KP_ENTER, key::Return, 0},
    {SDL_SCANCODE_KP_0, key::Numpad0, 0},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0},
    {SDL_SCANCODE_LCTRL, 0xA2, 0x11},
    {SDL_SCANCODE_LSHIFT, 0xA0, 0x10},
    {SDL_SCANCODE_LALT, 0xA4, 0x12},
    {SDL_SCANCODE_LGUI, 0x5B, 0},
    {SDL_SCANCODE_RCTRL, 0xA3, 0x11},
    {SDL_SCANCODE_RSHIFT, 0xA1, 0x10},
    {SDL_SCANCODE_RALT, 0xA5, 0x12},
    {SDL_SCANCODE_RGUI, 0x5C, 0},
};

// Runs of scancodes that map onto runs of codes.
int rangeCode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return key::LetterA + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return key::Digit0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return key::Digit0;
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return key::Numpad1 + (scancode - SDL_SCANCODE_KP_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return key::F1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return key::F1 + 12 + (scancode - SDL_SCANCODE_F13);
    }
    return 0;
}

}  // namespace

int virtualKeysForScancode(int scancode, int codes[2]) {
    if (const int code = rangeCode(scancode); code != 0) {
        codes[0] = code;
        return 1;
    }
    for (const ScancodeKey& entry : namedKeys) {
        if (entry.scancode == scancode) {
            codes[0] = entry.code;
            if (entry.generic == 0) {
                return 1;
            }
            codes[1] = entry.generic;
            return 2;
        }
    }
    return 0;
}

void setScancodeHeld(int scancode, bool held) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || scancodeDown[scancode] == held) {
        return;
    }
    scancodeDown[scancode] = held;
    int codes[2];
    const int count = virtualKeysForScancode(scancode, codes);
    for (int i = 0; i < count; ++i) {
        if (held && heldCount[codes[i]] == 0) {
            ++pressCount[codes[i]];
        }
        heldCount[codes[i]] += held ? 1 : -1;
    }
}

void setVirtualKeyHeld(int virtualKey, bool held) {
    const int code = virtualKey & 0xFF;
    if (held && heldCount[code] == 0) {
        ++pressCount[code];
    }
    heldCount[code] = held ? 1 : 0;
}

void releaseAllKeys() {
    scancodeDown.fill(false);
    heldCount.fill(0);
}

bool virtualKeyHeld(int virtualKey) {
    return heldCount[virtualKey & 0xFF] > 0;
}

std::uint32_t virtualKeyPresses(int virtualKey) {
    return pressCount[virtualKey & 0xFF];
}
