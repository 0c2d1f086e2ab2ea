#pragma once

#include <cstdint>

// Controllers 0 and 1 in the layout the game reads: button bits, triggers
// 0..255, sticks -32768..32767 with up and right positive.
namespace gamepad {
inline constexpr std::uint16_t DpadUp = 0x0001;
inline constexpr std::uint16_t DpadDown = 0x0002;
inline constexpr std::uint16_t DpadLeft = 0x0004;
inline constexpr std::uint16_t DpadRight = 0x0008;
inline constexpr std::uint16_t Start = 0x0010;
inline constexpr std::uint16_t Back = 0x0020;
inline constexpr std::uint16_t LeftThumb = 0x0040;
inline constexpr std::uint16_t RightThumb = 0x0080;
inline constexpr std::uint16_t LeftShoulder = 0x0100;
inline constexpr std::uint16_t RightShoulder = 0x0200;
inline constexpr std::uint16_t A = 0x1000;
inline constexpr std::uint16_t B = 0x2000;
inline constexpr std::uint16_t X = 0x4000;
inline constexpr std::uint16_t Y = 0x8000;
}  // namespace gamepad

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
