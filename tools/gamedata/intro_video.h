#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The intro the game plays before its menu: ships under way on the sea, the
// title rising over them, a fanfare.
inline constexpr int introWidth = 512;
inline constexpr int introHeight = 384;
inline constexpr int introFramesPerSecond = 24;
inline constexpr double introSeconds = 6.5;

// The whole intro as a video file; false with the reason when it cannot be encoded.
bool encodeIntroVideo(std::vector<std::uint8_t>& out, std::string& error);
