#include "render/view_volume.h"

#include <algorithm>
#include <cmath>

namespace {

// A sphere only this much beyond a plane still counts as touching it: the
// driver clips in single precision.
constexpr double relativeSlack = 1e-3;
constexpr double absoluteSlack = 1e-3;

// Row vectors: a point goes through the view, then the projection. In double,
// since the product is compared against small distances far from the origin.
void multiply(const Matrix4& a, const Matrix4& b, double out[16]) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += double(a.m[4 * row + k]) * double(b.m[4 * k + column]);
            }
            out[4 * row + column] = sum;
        }
    }
}

}  // namespace

ViewVolume::ViewVolume(const Matrix4& view, const Matrix4& projection) {
    double m[16];
    multiply(view, projection, m);
    auto column = [&m](int c, double out[4]) {
        for (int row = 0; row < 4; ++row) {
            out[row] = m[4 * row + c];
        }
    };
    double x[4], y[4], z[4], w[4];
    column(0, x);
    column(1, y);
    column(2, z);
    column(3, w);
    // What is seen has -w <= x <= w, -w <= y <= w and 0 <= z <= w.
    const double sides[6][4] = {
        {w[0] + x[0], w[1] + x[1], w[2] + x[2], w[3] + x[3]},
        {w[0] - x[0], w[1] - x[1], w[2] - x[2], w[3] - x[3]},
        {w[0] + y[0], w[1] + y[1], w[2] + y[2], w[3] + y[3]},
        {w[0] - y[0], w[1] - y[1], w[2] - y[2], w[3] - y[3]},
        {z[0], z[1], z[2], z[3]},
        {w[0] - z[0], w[1] - z[1], w[2] - z[2], w[3] - z[3]},
    };
    for (int i = 0; i < 6; ++i) {
        const double* p = sides[i];
        const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // A plane without a direction bounds nothing.
        planes_[i] = length > 0.0
                         ? Plane{p[0] / length, p[1] / length, p[2] / length, p[3] / length}
                         : Plane{0.0, 0.0, 0.0, 1.0};
    }
}

bool ViewVolume::excludes(const BoundingSphere& sphere) const {
    const double reach = sphere.radius * (1.0 + relativeSlack) + absoluteSlack;
    for (const Plane& plane : planes_) {
        const double distance = plane.x * sphere.centre.x + plane.y * sphere.centre.y +
                                plane.z * sphere.centre.z + plane.offset;
        // A NaN distance compares false, so such a sphere is kept.
        if (distance < -reach) {
            return true;
        }
    }
    return false;
}

BoundingSphere placedSphere(const BoundingSphere& local, const Matrix4& world) {
    float scale = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float* row = &world.m[4 * axis];
        scale = std::max(scale, std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]));
    }
    return {world.transformPoint(local.centre), local.radius * scale};
}
