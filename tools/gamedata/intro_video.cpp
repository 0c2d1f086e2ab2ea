#include "intro_video.h"

#include <algorithm>

#include "bitmap_font.h"
#include "sea_picture.h"

std::vector<Image> introFrames(int framesPerSecond) {
    constexpr int width = 400;
    constexpr int height = 300;
    constexpr float seconds = 3.0f;
    const Image sea = seaPicture(width, height, 7);
    std::vector<Image> frames;
    const int count = static_cast<int>(seconds * framesPerSecond);
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / (count - 1);
        Image frame = sea;
        // Two ships sail up from the foreground while the name fades in.
        drawShipFromAbove(frame, 130, 330 - 120 * t, 90, {200, 40, 30, 255});
        drawShipFromAbove(frame, 270, 350 - 120 * t, 90, {40, 70, 200, 255});
        const auto alpha = static_cast<std::uint8_t>(255 * std::clamp(t * 1.6f - 0.3f, 0.0f, 1.0f));
        drawTextCentred(frame, width / 2.0f, 70, "KEELAR",
                        {8.0f, {255, 200, 60, alpha}, {90, 20, 5, alpha}, 3.0f});
        frames.push_back(std::move(frame));
    }
    return frames;
}
