#include "render/view_volume.h"

#include <algorithm>
#include <cmath>

namespace {

// A sphere only this much beyond a plane still counts as touching it: the
// driver clips in single precision.
constexpr double relativeSlack = 1e-3;
constexpr double absoluteSlack = 1e-3;

struct Doubles {
    double m[16];
};

Doubles doublesOf(const Matrix4& matrix) {
    Doubles out;
    std::copy(matrix.m, matrix.m + 16, out.m);
    return out;
}

// Row vectors: a point goes through a, then b. In double, since the product
// is compared against small distances far from the origin.
Doubles multiply(const Doubles& a, const Doubles& b) {
    Doubles out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[4 * row + k] * b.m[4 * k + column];
            }
            out.m[4 * row + column] = sum;
        }
    }
    return out;
}

// A 4x4 inverted by Gauss-Jordan; false if singular.
bool invert(const double matrix[16], double out[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = matrix[4 * r + c];
            a[r][4 + c] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        if (std::fabs(a[pivot][c]) < 1e-300) {
            return false;
        }
        std::swap(a[c], a[pivot]);
        const double scale = 1.0 / a[c][c];
        for (double& v : a[c]) {
            v *= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != c && a[r][c] != 0.0) {
                const double factor = a[r][c];
                for (int k = 0; k < 8; ++k) {
                    a[r][k] -= factor * a[c][k];
                }
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[4 * r + c] = a[r][4 + c];
        }
    }
    return true;
}

}  // namespace

ViewVolume::ViewVolume(const Matrix4& view, const Matrix4& projection) {
    const Doubles product = multiply(doublesOf(view), doublesOf(projection));
    const double* m = product.m;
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

bool planFillsView(const Vector3& low, const Vector3& high, const Matrix4& world,
                   const Matrix4& view, const Matrix4& projection) {
    // From the screen's clip space back into the model's own.
    const Doubles toScreen =
        multiply(multiply(doublesOf(world), doublesOf(view)), doublesOf(projection));
    double back[16];
    if (!invert(toScreen.m, back)) {
        return false;
    }
    for (int corner = 0; corner < 4; ++corner) {
        const double x = corner & 1 ? 1.0 : -1.0;
        const double y = corner & 2 ? 1.0 : -1.0;
        double ends[2][3];
        for (int depth = 0; depth < 2; ++depth) {
            const double clip[4] = {x, y, double(depth), 1.0};
            double p[4];
            for (int c = 0; c < 4; ++c) {
                p[c] = clip[0] * back[c] + clip[1] * back[4 + c] + clip[2] * back[8 + c] +
                       clip[3] * back[12 + c];
            }
            if (std::fabs(p[3]) < 1e-300) {
                return false;
            }
            for (int k = 0; k < 3; ++k) {
                ends[depth][k] = p[k] / p[3];
            }
        }
        const double rise = ends[1][1] - ends[0][1];
        for (const double height : {double(low.y), double(high.y)}) {
            if (std::fabs(rise) < 1e-12) {
                return false;
            }
            const double t = (height - ends[0][1]) / rise;
            const double px = ends[0][0] + t * (ends[1][0] - ends[0][0]);
            const double pz = ends[0][2] + t * (ends[1][2] - ends[0][2]);
            if (t < 0.0 || t > 1.0 || px < low.x || px > high.x || pz < low.z || pz > high.z) {
                return false;
            }
        }
    }
    return true;
}
