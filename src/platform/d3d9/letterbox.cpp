#include "platform/d3d9/letterbox.h"

#include <algorithm>
#include <cstdint>

Letterbox letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return {};
    }
    // Whole pixels, the scale of the side that fits tighter, in integers so
    // that a window of the picture's shape is filled exactly.
    const auto wide = std::int64_t(windowWidth) * pictureHeight;
    const auto tall = std::int64_t(windowHeight) * pictureWidth;
    int width = windowWidth;
    int height = windowHeight;
    if (wide > tall) {
        width = int((tall + pictureHeight / 2) / pictureHeight);
    } else if (tall > wide) {
        height = int((wide + pictureWidth / 2) / pictureWidth);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}
