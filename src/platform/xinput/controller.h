#pragma once

#include <cstdint>

// Controllers 0 and 1 in the layout the game reads: button bits (gamepad:: in
// formats/input_codes.h), triggers 0..255, sticks -32768..32767 with up and
// right positive.
struct GamepadState {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

struct ControllerState {
    std::uint32_t packetNumber = 0;
    GamepadState gamepad;
};

inline constexpr std::uint32_t ControllerOk = 0;
inline constexpr std::uint32_t ControllerNotConnected = 1167;

// Reads controller 0 or 1 (pumping pending events first). Returns ControllerOk,
// or ControllerNotConnected (also for any other index) leaving *state untouched.
std::uint32_t controllerState(std::uint32_t index, ControllerState* state);
