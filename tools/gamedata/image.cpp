#include "image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "random.h"

namespace {

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// Samples a shape four by four inside a pixel for smooth edges.
template <typename Inside>
float coverage(int x, int y, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) {
                ++hits;
            }
        }
    }
    return hits / 16.0f;
}

}  // namespace

Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t),
            lerpByte(a.a, b.a, t)};
}

Colour withAlpha(Colour c, std::uint8_t a) {
    c.a = a;
    return c;
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Colour Image::at(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::blend(int x, int y, Colour c, float cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || cover <= 0.0f) {
        return;
    }
    const float sa = c.a / 255.0f * std::min(cover, 1.0f);
    const Colour d = at(x, y);
    const float da = d.a / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    if (outA <= 0.0f) {
        return;
    }
    auto channel = [&](std::uint8_t s, std::uint8_t dst) {
        return static_cast<std::uint8_t>(std::lround((s * sa + dst * da * (1.0f - sa)) / outA));
    };
    set(x, y,
        {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b),
         static_cast<std::uint8_t>(std::lround(outA * 255.0f))});
}

void Image::fillRect(int left, int top, int right, int bottom, Colour c) {
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
            blend(x, y, c);
        }
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Colour c) {
    auto inside = [&](float px, float py) {
        const float dx = (px - cx) / rx;
        const float dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y) {
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            blend(x, y, c, coverage(x, y, inside));
        }
    }
}

void Image::ring(float cx, float cy, float radius, float thickness, Colour c) {
    auto inside = [&](float px, float py) {
        const float d = std::hypot(px - cx, py - cy);
        return std::fabs(d - radius) <= thickness * 0.5f;
    };
    const float reach = radius + thickness;
    for (int y = int(cy - reach) - 1; y <= int(cy + reach) + 1; ++y) {
        for (int x = int(cx - reach) - 1; x <= int(cx + reach) + 1; ++x) {
            blend(x, y, c, coverage(x, y, inside));
        }
    }
}

void Image::line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    auto inside = [&](float px, float py) {
        const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / lengthSquared, 0.0f, 1.0f);
        return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= thickness * 0.5f;
    };
    const float r = thickness;
    for (int y = int(std::min(y0, y1) - r) - 1; y <= int(std::max(y0, y1) + r) + 1; ++y) {
        for (int x = int(std::min(x0, x1) - r) - 1; x <= int(std::max(x0, x1) + r) + 1; ++x) {
            blend(x, y, c, coverage(x, y, inside));
        }
    }
}

void Image::fillPolygon(const std::vector<float>& xy, Colour c) {
    const std::size_t n = xy.size() / 2;
    if (n < 3) {
        return;
    }
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (std::size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Even-odd rule.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1];
            const float xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
                in = !in;
            }
        }
        return in;
    };
    for (int y = int(minY) - 1; y <= int(maxY) + 1; ++y) {
        for (int x = int(minX) - 1; x <= int(maxX) + 1; ++x) {
            blend(x, y, c, coverage(x, y, inside));
        }
    }
}

void Image::noise(unsigned seed, float amount) {
    Random random(seed * 2654435761u + 1u);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float f = 1.0f + amount * random.between(-1.0f, 1.0f);
        for (int k = 0; k < 3; ++k) {
            pixels_[i + k] =
                static_cast<std::uint8_t>(std::clamp(std::lround(pixels_[i + k] * f), 0L, 255L));
        }
    }
}

std::vector<float> flameOutline(float cx, float bottom, float height, float width, float scale) {
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<float> xy;
    for (int i = 0; i <= 24; ++i) {
        const float t = i / 24.0f;
        const float a = t * 2 * pi;
        const float r = width * scale * (0.5f + 0.5f * std::cos(a - pi)) * 0.5f + 1.0f;
        const float wave = 1.0f + 0.15f * std::sin(t * 6 * pi);
        xy.push_back(cx + std::sin(a) * r * wave);
        xy.push_back(bottom - height * scale * (0.5f - 0.5f * std::cos(a)));
    }
    return xy;
}
