#include "formats/key_names.h"

#include <charconv>
#include <cstdio>

#include "formats/input_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr NamedKey namedKeys[] = {
    {"SPACE", key::Space}, {"RETURN", key::Return}, {"ESCAPE", key::Escape},
    {"BACK", key::Back},   {"UP", key::Up},         {"DOWN", key::Down},
    {"LEFT", key::Left},   {"RIGHT", key::Right},   {"OEM_3", key::Oem3},
};

std::optional<int> number(std::string_view text, int base, int first, int last) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || ptr != end || value < first || value > last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> virtualKeyNamed(std::string_view name) {
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        return name[0];
    }
    for (const NamedKey& entry : namedKeys) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    if (name.starts_with("NUMPAD")) {
        if (const auto n = number(name.substr(6), 10, 0, 9)) {
            return key::Numpad0 + *n;
        }
    }
    if (name.starts_with("F") && name.size() <= 3) {
        if (const auto n = number(name.substr(1), 10, 1, 12)) {
            return key::F1 + *n - 1;
        }
    }
    if (name.starts_with("0x") || name.starts_with("0X")) {
        return number(name.substr(2), 16, 0x01, 0xFF);
    }
    return std::nullopt;
}

std::string virtualKeyName(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return std::string(1, static_cast<char>(code));
    }
    for (const NamedKey& entry : namedKeys) {
        if (entry.code == code) {
            return std::string(entry.name);
        }
    }
    if (code >= key::Numpad0 && code <= key::Numpad0 + 9) {
        return "NUMPAD" + std::to_string(code - key::Numpad0);
    }
    if (code >= key::F1 && code < key::F1 + 12) {
        return "F" + std::to_string(code - key::F1 + 1);
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code & 0xFF);
    return hex;
}
