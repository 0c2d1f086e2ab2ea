#include "ui/key_labels.h"

#include <cstdio>

#include "formats/input_codes.h"

namespace {

struct Label {
    int code;
    const char* text;
};

constexpr Label labels[] = {
    {key::Back, "BACKSPACE"},
    {0x09, "TAB"},
    {key::Return, "RETURN"},
    {0x13, "PAUSE"},
    {0x14, "CAPS LOCK"},
    {key::Escape, "ESCAPE"},
    {key::Space, "SPACE"},
    {0x21, "PAGE UP"},
    {0x22, "PAGE DOWN"},
    {0x23, "END"},
    {0x24, "HOME"},
    {key::Left, "LEFT ARROW"},
    {key::Up, "UP ARROW"},
    {key::Right, "RIGHT ARROW"},
    {key::Down, "DOWN ARROW"},
    {0x2D, "INSERT"},
    {0x2E, "DELETE"},
    {0x6A, "KEYPAD *"},
    {0x6B, "KEYPAD +"},
    {0x6D, "KEYPAD -"},
    {0x6E, "KEYPAD ."},
    {0x6F, "KEYPAD /"},
    {0xA0, "LEFT SHIFT"},
    {0xA1, "RIGHT SHIFT"},
    {0xA2, "LEFT CTRL"},
    {0xA3, "RIGHT CTRL"},
    {0xA4, "LEFT ALT"},
    {0xA5, "RIGHT ALT"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {key::Oem3, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
};

}  // namespace

std::string keyLabel(int virtualKey) {
    const int code = virtualKey & 0xFF;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= key::Numpad0 && code <= key::Numpad0 + 9) {
        return "KEYPAD " + std::to_string(code - key::Numpad0);
    }
    if (code >= key::F1 && code < key::F1 + 24) {
        return "F" + std::to_string(code - key::F1 + 1);
    }
    for (const Label& label : labels) {
        if (label.code == code) {
            return label.text;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "KEY %02X", code);
    return text;
}
