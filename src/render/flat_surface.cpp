#include "render/flat_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d9/mesh.h"

namespace {

struct Point {
    double x = 0, y = 0, z = 0;
};

Point operator-(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point scaled(const Point& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

Point pointOf(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

Vector3 vectorOf(const Point& p) {
    return {float(p.x), float(p.y), float(p.z)};
}

Point of(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// Texture coordinates as an affine function of the position on the plane:
// in the plane's axes e1, e2 from a, value(p) = value(a) + s (p - a).e1 +
// t (p - a).e2, taken from the triangle a, b, c.
struct AffineOnPlane {
    Point axis;  // value(p) = dot(axis, p) + offset on the plane
    double offset = 0.0;
};

AffineOnPlane affineFrom(const Point (&corners)[3], const double (&values)[3], const Point& e1,
                         const Point& e2) {
    const Point db = corners[1] - corners[0];
    const Point dc = corners[2] - corners[0];
    const double b1 = dot(db, e1), b2 = dot(db, e2), c1 = dot(dc, e1), c2 = dot(dc, e2);
    const double determinant = b1 * c2 - b2 * c1;
    const double dvb = values[1] - values[0];
    const double dvc = values[2] - values[0];
    const double s = (dvb * c2 - dvc * b2) / determinant;
    const double t = (b1 * dvc - c1 * dvb) / determinant;
    AffineOnPlane out;
    out.axis = {s * e1.x + t * e2.x, s * e1.y + t * e2.y, s * e1.z + t * e2.z};
    out.offset = values[0] - dot(out.axis, corners[0]);
    return out;
}

// The 3x3 of a row-vector matrix, inverted: m[i][j] is row i, column j.
bool invert3(const Matrix4& matrix, double inverse[3][3]) {
    auto m = [&matrix](int r, int c) { return double(matrix.m[4 * r + c]); };
    const double cof[3][3] = {
        {m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2),
         m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)},
        {m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2), m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0),
         m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)},
        {m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1), m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2),
         m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)}};
    const double determinant = m(0, 0) * cof[0][0] + m(0, 1) * cof[0][1] + m(0, 2) * cof[0][2];
    if (std::fabs(determinant) < 1e-30) {
        return false;
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            inverse[r][c] = cof[c][r] / determinant;
        }
    }
    return true;
}

// With p = q times the matrix's 3x3 plus t, dot(a, p) + b as a function of q
// is dot(M a, q) + dot(a, t) + b: for the world's q from the mesh's p, M is
// the inverse and t the inverse's image of minus the translation.
Point times(const double m[3][3], const Point& a) {
    return {m[0][0] * a.x + m[0][1] * a.y + m[0][2] * a.z,
            m[1][0] * a.x + m[1][1] * a.y + m[1][2] * a.z,
            m[2][0] * a.x + m[2][1] * a.y + m[2][2] * a.z};
}

}  // namespace

std::optional<FlatSurface> flatSurfaceOf(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    if (mesh.attributeTable().size() != 1 || mesh.fvf() != meshFVF || indices.size() < 3) {
        return std::nullopt;
    }
    double extent = 0.0;
    double largestCoordinate = 0.0;
    for (const MeshVertex& v : vertices) {
        for (int i = 0; i < 3; ++i) {
            extent = std::max(extent, std::fabs(double(v.position[i])));
        }
        largestCoordinate =
            std::max({largestCoordinate, std::fabs(double(v.u)), std::fabs(double(v.v))});
    }
    // The first face with an area fixes the plane and the coordinates.
    const MeshVertex* corners = nullptr;
    Point triangle[3];
    Point normal;
    for (std::size_t f = 0; f + 2 < indices.size() && corners == nullptr; f += 3) {
        for (int k = 0; k < 3; ++k) {
            triangle[k] = pointOf(vertices[indices[f + k]]);
        }
        normal = cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
        const double area = std::sqrt(dot(normal, normal));
        if (area > 1e-9 * (extent * extent + 1.0)) {
            normal = scaled(normal, 1.0 / area);
            corners = &vertices[indices[f]];
            const double us[3] = {vertices[indices[f]].u, vertices[indices[f + 1]].u,
                                  vertices[indices[f + 2]].u};
            const double vs[3] = {vertices[indices[f]].v, vertices[indices[f + 1]].v,
                                  vertices[indices[f + 2]].v};
            Point e1 = triangle[1] - triangle[0];
            e1 = scaled(e1, 1.0 / std::sqrt(dot(e1, e1)));
            const Point e2 = cross(normal, e1);
            const AffineOnPlane u = affineFrom(triangle, us, e1, e2);
            const AffineOnPlane v = affineFrom(triangle, vs, e1, e2);
            const double planeOffset = dot(normal, triangle[0]);
            const double onPlane = 1e-5 * (extent + 1.0);
            const double sameCoordinate = 1e-5 * (largestCoordinate + 1.0);
            const MeshVertex& first = vertices.front();
            for (const MeshVertex& vertex : vertices) {
                const Point p = pointOf(vertex);
                const bool flat = std::fabs(dot(normal, p) - planeOffset) <= onPlane;
                const bool straight =
                    std::fabs(dot(u.axis, p) + u.offset - vertex.u) <= sameCoordinate &&
                    std::fabs(dot(v.axis, p) + v.offset - vertex.v) <= sameCoordinate;
                const bool oneNormal = std::equal(vertex.normal, vertex.normal + 3, first.normal);
                if (!flat || !straight || !oneNormal) {
                    return std::nullopt;
                }
            }
            FlatSurface surface;
            surface.point = vectorOf(triangle[0]);
            surface.planeNormal = vectorOf(normal);
            surface.u = vectorOf(u.axis);
            surface.uOffset = u.offset;
            surface.v = vectorOf(v.axis);
            surface.vOffset = v.offset;
            surface.vertexNormal = {first.normal[0], first.normal[1], first.normal[2]};
            surface.attribute = mesh.attributeTable().front().attributeId;
            return surface;
        }
    }
    return std::nullopt;
}

SurfaceOverlay placedOverlay(const FlatSurface& surface, const Matrix4& placement, Texture* texture,
                             const Material& material) {
    SurfaceOverlay overlay;
    overlay.texture = texture;
    overlay.material = material;
    double inverse[3][3];
    if (!invert3(placement, inverse)) {
        return overlay;
    }
    const Point t{placement.m[12], placement.m[13], placement.m[14]};
    // A normal goes through the inverse's transpose: n' = M^-1 n as a column.
    Point n = times(inverse, of(surface.planeNormal));
    n = scaled(n, 1.0 / std::sqrt(dot(n, n)));
    const Vector3 point = placement.transformPoint(surface.point);
    overlay.plane = vectorOf(n);
    overlay.planeOffset = dot(n, of(point));
    const Point u = times(inverse, of(surface.u));
    const Point v = times(inverse, of(surface.v));
    overlay.u = vectorOf(u);
    overlay.uOffset = surface.uOffset - dot(u, t);
    overlay.v = vectorOf(v);
    overlay.vOffset = surface.vOffset - dot(v, t);
    overlay.normal = vectorOf(times(inverse, of(surface.vertexNormal)));
    return overlay;
}
