#include "render/screen_projection.h"

#include <cmath>

namespace {

// Closer to the eye's plane than this, a point has no place on the screen.
constexpr float nearestW = 1e-3f;

}  // namespace

ScreenProjection::ScreenProjection(const float view[16], const float projection[16], float width,
                                   float height)
    : width_(width), height_(height) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += view[row * 4 + k] * projection[k * 4 + column];
            }
            viewProjection_[row * 4 + column] = sum;
        }
    }
}

ScreenProjection::Clip ScreenProjection::clip(const Vector3& p) const {
    const float* m = viewProjection_;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
            p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15]};
}

std::optional<ScreenPoint> ScreenProjection::project(const Vector3& point) const {
    const Clip c = clip(point);
    if (c.w < nearestW) {
        return std::nullopt;
    }
    return ScreenPoint{(c.x / c.w + 1.0f) * 0.5f * width_, (1.0f - c.y / c.w) * 0.5f * height_};
}

ScreenPoint ScreenProjection::bearing(const Vector3& point) const {
    const Clip c = clip(point);
    // Undivided, the clip position keeps its direction whichever side of the
    // eye the point lies.
    const float x = c.x * width_;
    const float y = -c.y * height_;
    const float length = std::hypot(x, y);
    if (length == 0.0f) {
        return {0.0f, -1.0f};
    }
    return {x / length, y / length};
}
