#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalised(Vec3 v) {
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : Vec3{0.0f, 1.0f, 0.0f};
}
Vec3 turned(Vec3 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Material colour(float r, float g, float b, float a) {
    Material m;
    m.diffuse = {r, g, b, a};
    return m;
}

Material textured(const std::string& texture, float r, float g, float b) {
    Material m = colour(r, g, b);
    m.texture = texture;
    return m;
}

Material glowing(float r, float g, float b) {
    Material m = colour(r, g, b);
    m.emissive = {r * 0.8f, g * 0.8f, b * 0.8f, 1.0f};
    return m;
}

std::uint32_t Mesh::addMaterial(const Material& m) {
    materials.push_back(m);
    return static_cast<std::uint32_t>(materials.size() - 1);
}

std::uint32_t Mesh::addVertex(Vec3 p, Vec3 n, float u, float v) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back({u, v});
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t material) {
    triangles.push_back({a, b, c});
    triangleMaterials.push_back(material);
}

void MeshBuilder::flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, std::uint32_t material) {
    // Project on the plane most facing the normal.
    auto uv = [&](Vec3 p) -> std::array<float, 2> {
        const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        if (ay >= ax && ay >= az) {
            return {p.x / uvScale_, p.z / uvScale_};
        }
        if (ax >= az) {
            return {p.z / uvScale_, -p.y / uvScale_};
        }
        return {p.x / uvScale_, -p.y / uvScale_};
    };
    const auto ua = uv(a), ub = uv(b), uc = uv(c);
    const std::uint32_t ia = mesh_.addVertex(a, normal, ua[0], ua[1]);
    const std::uint32_t ib = mesh_.addVertex(b, normal, ub[0], ub[1]);
    const std::uint32_t ic = mesh_.addVertex(c, normal, uc[0], uc[1]);
    mesh_.addTriangle(ia, ib, ic, material);
}

void MeshBuilder::polygon(const std::vector<Vec3>& points, std::uint32_t material, bool twoSided) {
    if (points.size() < 3) {
        return;
    }
    Vec3 normal{};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        normal = normal + cross(points[i] - points[0], points[i + 1] - points[0]);
    }
    normal = normalised(normal);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        flatTriangle(points[0], points[i], points[i + 1], normal, material);
        if (twoSided) {
            flatTriangle(points[0], points[i + 1], points[i], normal * -1.0f, material);
        }
    }
}

void MeshBuilder::cap(const std::vector<Vec3>& outline, std::uint32_t material) {
    polygon(std::vector<Vec3>(outline.rbegin(), outline.rend()), material);
}

void MeshBuilder::box(Vec3 centre, Vec3 half, std::uint32_t material, float yaw) {
    auto corner = [&](float sx, float sy, float sz) {
        return centre + turned({half.x * sx, half.y * sy, half.z * sz}, yaw);
    };
    std::vector<Vec3> bottom{corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1),
                             corner(-1, -1, -1)};
    std::vector<Vec3> top{corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, 1, -1)};
    loft(bottom, top, material);
}

void MeshBuilder::loft(const std::vector<Vec3>& bottom, const std::vector<Vec3>& top,
                       std::uint32_t material, bool capBottom, bool capTop) {
    const std::size_t n = bottom.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        polygon({bottom[i], top[i], top[j], bottom[j]}, material);
    }
    // Each cap runs its ring against the direction the sides run it.
    if (capTop) {
        cap(top, material);
    }
    if (capBottom) {
        polygon(bottom, material);
    }
}

void MeshBuilder::tube(Vec3 base, Vec3 axis, float baseRadius, float tipRadius, int sides,
                       std::uint32_t material) {
    const Vec3 dir = normalised(axis);
    const Vec3 helper = std::fabs(dir.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 side1 = normalised(cross(helper, dir));
    const Vec3 side2 = cross(dir, side1);
    std::vector<Vec3> b, t;
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * i / sides;
        const Vec3 offset = side1 * std::cos(a) + side2 * std::sin(a);
        b.push_back(base + offset * baseRadius);
        t.push_back(base + axis + offset * tipRadius);
    }
    // Order the rings so that their sides face outward whatever the axis.
    const Vec3 outward = b[0] - base;
    const Vec3 sideNormal = cross(t[0] - b[0], b[1 % sides] - b[0]);
    if (dot(sideNormal, outward) < 0.0f) {
        std::reverse(b.begin(), b.end());
        std::reverse(t.begin(), t.end());
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        if (tipRadius > 0.0f) {
            polygon({b[i], t[i], t[j], b[j]}, material);
        } else {
            polygon({b[i], t[i], b[j]}, material);
        }
    }
    if (tipRadius > 0.0f) {
        polygon(std::vector<Vec3>(t.rbegin(), t.rend()), material);
    }
    polygon(b, material);
}

void MeshBuilder::ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments,
                            std::uint32_t material) {
    const float pi = std::numbers::pi_v<float>;
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = 2.0f * pi * s / segments;
            const Vec3 unit{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                            std::sin(polar) * std::sin(azimuth)};
            const Vec3 p{centre.x + unit.x * radii.x, centre.y + unit.y * radii.y,
                         centre.z + unit.z * radii.z};
            const Vec3 n = normalised({unit.x / radii.x, unit.y / radii.y, unit.z / radii.z});
            mesh_.addVertex(p, n, float(s) / segments, float(r) / rings);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = first + r * stride + s;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + stride;
            const std::uint32_t d = c + 1;
            // Azimuth runs from +X towards +Z, polar from the top down.
            mesh_.addTriangle(a, b, c, material);
            mesh_.addTriangle(b, d, c, material);
        }
    }
}

std::vector<Vec3> circleOutline(Vec3 centre, float rx, float rz, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * i / n;
        out.push_back({centre.x + rx * std::cos(a), centre.y, centre.z + rz * std::sin(a)});
    }
    return out;
}

std::vector<Vec3> mirroredOutline(const std::vector<std::pair<float, float>>& starboard, float y,
                                  float halfBeam, float halfLength) {
    std::vector<Vec3> out;
    for (const auto& [x, z] : starboard) {
        out.push_back({x * halfBeam, y, z * halfLength});
    }
    // Points on the centre line are shared by both halves.
    for (auto it = starboard.rbegin(); it != starboard.rend(); ++it) {
        if (it->first > 0.0f) {
            out.push_back({-it->first * halfBeam, y, it->second * halfLength});
        }
    }
    return out;
}
