#include "platform/d3d9/overlay_rows.h"

#include <algorithm>
#include <cmath>

#include "math/matrix4.h"

namespace {

struct Point {
    double x, y, z;
};

double dot(const Vector3& a, const Point& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

}  // namespace

OverlayRows overlayRows(const SurfaceOverlay& overlay, const float world[16],
                        const float view[16]) {
    OverlayRows out{};
    Matrix4 viewMatrix;
    std::copy(view, view + 16, viewMatrix.m);
    double at[3];
    if (!viewMatrix.eyeOfView(at)) {
        return out;
    }
    const Point eye{at[0], at[1], at[2]};
    const double toPlane = overlay.planeOffset - dot(overlay.plane, eye);
    if (std::fabs(toPlane) < 1e-12) {
        return out;
    }
    // Each row is a world direction a with row(p) = dot(a, p - eye): q takes
    // the plane's normal over the distance to the plane, u q and v q their
    // axes and the normal times their values at the eye, whole repeats left out.
    const Vector3& n = overlay.plane;
    const double uAtEye = dot(overlay.u, eye) + overlay.uOffset;
    const double vAtEye = dot(overlay.v, eye) + overlay.vOffset;
    const Vector3 axes[3] = {overlay.u, overlay.v, {0, 0, 0}};
    const double atEye[3] = {uAtEye - std::floor(uAtEye), vAtEye - std::floor(vAtEye), 1.0};
    // The draw's position p goes to p times the world's 3x3 plus its translation.
    const double fromEye[3] = {double(world[12]) - eye.x, double(world[13]) - eye.y,
                               double(world[14]) - eye.z};
    for (int r = 0; r < 3; ++r) {
        const double share = atEye[r] / toPlane;
        const double a[3] = {double(axes[r].x) + share * n.x, double(axes[r].y) + share * n.y,
                             double(axes[r].z) + share * n.z};
        for (int i = 0; i < 3; ++i) {
            out.rows[r][i] = float(double(world[4 * i]) * a[0] + double(world[4 * i + 1]) * a[1] +
                                   double(world[4 * i + 2]) * a[2]);
        }
        out.rows[r][3] = float(a[0] * fromEye[0] + a[1] * fromEye[1] + a[2] * fromEye[2]);
    }
    return out;
}
