#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The sizes the menu offers, in its order.
struct DisplayMode {
    std::uint16_t width;
    std::uint16_t height;
};
inline constexpr std::array<DisplayMode, 4> displayModes = {
    {{800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}}};

// "1024x768", as the settings file and the state dumps write a mode.
inline std::string displayModeName(const DisplayMode& mode) {
    return std::to_string(mode.width) + "x" + std::to_string(mode.height);
}

// The mode of that name, if the menu offers it.
inline std::optional<DisplayMode> displayModeNamed(const std::string& name) {
    for (const DisplayMode& mode : displayModes) {
        if (displayModeName(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}
