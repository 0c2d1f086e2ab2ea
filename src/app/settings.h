#pragma once

#include <optional>

#include "game/key_bindings.h"

// The display mode as the menu holds it: which of its four sizes, and
// whether full screen.
struct DisplayChoice {
    int resolution = 0;
    bool fullscreen = true;

    bool operator==(const DisplayChoice&) const = default;
};

inline constexpr int volumeSteps = 10;

// What a player chooses and the game keeps from one run to the next.
struct Settings {
    // None until a mode is chosen: the game then keeps its start-up window.
    std::optional<DisplayChoice> display;
    int musicVolume = volumeSteps;  // 0 (silent) to volumeSteps (full)
    int effectsVolume = volumeSteps;
    KeyBindings keys = KeyBindings::standard();

    bool operator==(const Settings&) const = default;
};
