#pragma once

#include <cstdint>

// The plain numbers input is written in, shared by the input scripts, the
// platform that reads the devices and the game that tests them. They are the
// values the game was written against, so they are kept as they are.

// Keys, by their Windows virtual-key values.
namespace key {
inline constexpr int Back = 0x08;
inline constexpr int Return = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Digit0 = 0x30;   // '0'..'9' are 0x30..0x39
inline constexpr int LetterA = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr int Numpad0 = 0x60;  // numeric keypad 0..9 are 0x60..0x69
inline constexpr int Numpad1 = 0x61;
inline constexpr int Numpad2 = 0x62;
inline constexpr int Numpad3 = 0x63;
inline constexpr int NumpadDecimal = 0x6E;
inline constexpr int F1 = 0x70;         // F1..F24 are 0x70..0x87
inline constexpr int Semicolon = 0xBA;  // also ':' with shift on a US keyboard
inline constexpr int Minus = 0xBD;
inline constexpr int Period = 0xBE;
inline constexpr int Oem3 = 0xC0;  // the backquote key on a US keyboard
}  // namespace key

// Controller buttons, by their bits in a pad's button word.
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
