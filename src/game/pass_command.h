#pragma once

#include <array>
#include <cstdint>

#include "formats/input_codes.h"

// The keys the world reads of a player, after the bindings, one bit each.
// Escape and the backquote belong to the whole keyboard: either player's bit
// counts.
enum ControlKey : std::uint16_t {
    ThrustKey = 1 << 0,
    TurnLeftKey = 1 << 1,
    TurnRightKey = 1 << 2,
    StarboardKey = 1 << 3,
    PortKey = 1 << 4,
    SpecialKey = 1 << 5,
    BoostKey = 1 << 6,
    QuitKey = 1 << 7,
    ConsoleKey = 1 << 8,
    PauseKey = 1 << 9,
};
inline constexpr std::uint16_t allControlKeys = (1 << 10) - 1;
// The buttons of a pad the world reads.
inline constexpr std::uint16_t commandPadButtons =
    gamepad::X | gamepad::B | gamepad::A | gamepad::Y | gamepad::Start | gamepad::Back;

// One player's controls for one pass, as the world reads them: the keys held
// and, when the player's pad is connected, what the world reads of the pad
// (which then replaces the keys).
struct PlayerCommand {
    std::uint16_t keys = 0;
    bool padConnected = false;
    std::uint16_t padButtons = 0;
    std::uint8_t padLeftTrigger = 0;
    std::int16_t padStickX = 0;

    bool operator==(const PlayerCommand&) const = default;
};

// Everything the players decide in one pass of the game: whatever its source
// (this machine's keyboard and pads, a script, the network), the same
// commands on the same world give the same game.
struct PassCommand {
    std::array<PlayerCommand, 2> players;

    bool operator==(const PassCommand&) const = default;
    bool anyHeld(ControlKey key) const { return ((players[0].keys | players[1].keys) & key) != 0; }
};
