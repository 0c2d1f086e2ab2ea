#include "icon_picture.h"

#include <utility>

Image iconPicture(int size) {
    // An anchor, drawn on a 32-unit grid.
    Image image(size, size);
    const float s = size / 32.0f;
    const Colour navy{20, 40, 90, 255};
    const Colour rim{250, 210, 90, 255};
    for (const auto& [c, grow] : {std::pair{rim, 1.6f}, std::pair{navy, 0.0f}}) {
        image.ring(16 * s, 5.5f * s, 3.2f * s, (2.0f + grow) * s, c);
        image.line(16 * s, 8 * s, 16 * s, 28 * s, (3.0f + grow) * s, c);
        image.line(9 * s, 12 * s, 23 * s, 12 * s, (2.5f + grow) * s, c);
        image.line(16 * s, 28 * s, 5 * s, 20 * s, (2.5f + grow) * s, c);
        image.line(16 * s, 28 * s, 27 * s, 20 * s, (2.5f + grow) * s, c);
        image.fillPolygon({3 * s, 17 * s, 8 * s, 19 * s, 5 * s, 22 * s}, c);
        image.fillPolygon({29 * s, 17 * s, 24 * s, 19 * s, 27 * s, 22 * s}, c);
    }
    return image;
}

std::vector<Image> windowIconPictures() {
    return {iconPicture(32), iconPicture(16)};
}
