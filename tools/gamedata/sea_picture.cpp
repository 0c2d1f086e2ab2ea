#include "sea_picture.h"

#include <cmath>

#include "random.h"

Image seaPicture(int width, int height, unsigned seed) {
    Image image(width, height);
    const int horizon = height * 2 / 5;
    for (int y = 0; y < height; ++y) {
        const Colour c = y < horizon
                             ? mix({70, 120, 200, 255}, {200, 220, 240, 255}, y / float(horizon))
                             : mix({40, 110, 160, 255}, {10, 40, 90, 255},
                                   (y - horizon) / float(height - horizon));
        image.fillRect(0, y, width, y + 1, c);
    }
    image.fillEllipse(width * 0.78f, horizon * 0.45f, 40, 40, {255, 240, 180, 255});
    // Distant islands on the horizon.
    image.fillEllipse(width * 0.18f, horizon, 110, 18, {40, 80, 60, 255});
    image.fillEllipse(width * 0.3f, horizon, 60, 10, {50, 90, 70, 255});
    image.fillRect(0, horizon, width, horizon + 10, {60, 130, 180, 255});
    Random random(seed);
    for (int i = 0; i < 160; ++i) {
        const float x = random.between(0, width);
        const float t = random.between(0, 1);
        const float y = horizon + 14 + t * t * (height - horizon - 14);
        const float w = 6 + 40 * t;
        image.line(x - w, y, x + w, y - 1, 1 + 2 * t,
                   {220, 235, 250, static_cast<std::uint8_t>(60 + 100 * t)});
    }
    return image;
}

void drawShipFromAbove(Image& image, float cx, float cy, float length, Colour sails) {
    const float l = length / 2;
    const float b = length * 0.2f;
    std::vector<float> hull{cx,
                            cy - l,
                            cx + b * 0.85f,
                            cy - l * 0.4f,
                            cx + b,
                            cy + l * 0.2f,
                            cx + b * 0.8f,
                            cy + l,
                            cx - b * 0.8f,
                            cy + l,
                            cx - b,
                            cy + l * 0.2f,
                            cx - b * 0.85f,
                            cy - l * 0.4f};
    std::vector<float> outline;
    for (std::size_t i = 0; i < hull.size(); i += 2) {
        outline.push_back(cx + (hull[i] - cx) * 1.08f);
        outline.push_back(cy + (hull[i + 1] - cy) * 1.04f);
    }
    image.fillPolygon(outline, {40, 25, 10, 255});
    image.fillPolygon(hull, {150, 100, 55, 255});
    for (float y = cy - l * 0.3f; y < cy + l; y += length * 0.06f) {
        image.line(cx - b * 0.8f, y, cx + b * 0.8f, y, 1.0f, {110, 70, 35, 255});
    }
    for (float at : {-0.25f, 0.2f}) {
        const float y = cy + at * length;
        image.fillRect(static_cast<int>(cx - b * 1.5f), static_cast<int>(y - length * 0.05f),
                       static_cast<int>(cx + b * 1.5f), static_cast<int>(y + length * 0.05f),
                       sails);
        image.fillEllipse(cx, y, length * 0.03f, length * 0.03f, {60, 40, 20, 255});
    }
}
