#pragma once

#include <cstdint>
#include <vector>

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// Mixes two colours; t 0 gives a, 1 gives b.
Colour mix(Colour a, Colour b, float t);
Colour withAlpha(Colour c, std::uint8_t a);

// An RGBA picture, top row first, with the few drawing operations the data needs.
// Drawing blends over what is there; shapes take a coverage so their edges are smooth.
class Image {
  public:
    Image(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return pixels_; }

    Colour at(int x, int y) const;
    void set(int x, int y, Colour c);
    // Blends c over the pixel with c's alpha scaled by coverage (0..1).
    void blend(int x, int y, Colour c, float coverage = 1.0f);

    void fillRect(int left, int top, int right, int bottom, Colour c);
    void fillEllipse(float cx, float cy, float rx, float ry, Colour c);
    void ring(float cx, float cy, float radius, float thickness, Colour c);
    void line(float x0, float y0, float x1, float y1, float thickness, Colour c);
    void fillPolygon(const std::vector<float>& xy, Colour c);
    // Darkens and lightens pixels at random by up to `amount` (0..1), alpha kept.
    void noise(unsigned seed, float amount);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// A flame standing on its base at (cx, bottom), as a polygon's x, y pairs;
// a smaller scale gives an inner tongue on the same base.
std::vector<float> flameOutline(float cx, float bottom, float height, float width, float scale);
