#pragma once

// Key codes the game tests, by their Windows virtual-key values: the game's
// logic and the input scripts are written in these numbers.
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
inline constexpr int F1 = 0x70;    // F1..F24 are 0x70..0x87
inline constexpr int Oem3 = 0xC0;  // the backquote key on a US keyboard
}  // namespace key
