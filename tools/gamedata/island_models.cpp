#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "asset_names.h"
#include "model_catalogue.h"
#include "random.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int segments = 36;
// Rings from the centre out; the last lies below the water so the beach shelves.
constexpr float ringRadii[] = {0.0f, 0.18f, 0.36f, 0.52f, 0.66f, 0.78f, 0.88f, 0.95f, 1.0f};

// A flat spot on an island where a stage stands a building.
struct Clearing {
    float x = 0, z = 0, radius = 0;
};

// An island filling the box (x0, z0) to (x1, z1) around its position.
struct IslandShape {
    float x0, z0, x1, z1;
    unsigned seed;
    int lobes;
    float peak;
    Clearing clearing{};

    Vec3 centre() const { return {(x0 + x1) / 2, 0, (z0 + z1) / 2}; }

    // How far the coast reaches at an angle, as a share of the box; the
    // beach lies a little inside, so the shore meets the box's edge.
    float reach(float angle) const {
        const float phase = float(seed % 7);
        const float wobble = 0.11f * std::sin(lobes * angle + phase) +
                             0.06f * std::sin((2 * lobes + 1) * angle + phase * 2) +
                             0.04f * std::sin(5 * angle + phase * 3);
        return 1.06f + 0.7f * wobble;
    }

    float terrain(float ring, float angle) const {
        if (ring >= 1.0f) {
            return -9.0f;
        }
        if (ring >= 0.95f) {
            return -2.0f;
        }
        if (ring >= 0.88f) {
            return 1.5f;
        }
        const float t = ring / 0.88f;
        // The ridge fades towards the centre, where every angle meets one point.
        const float ridge = 1.0f + 0.3f * t * std::sin(2 * angle + float(seed % 5));
        return 1.5f + peak * ridge * std::pow(1.0f - t * t, 1.6f);
    }

    // Share of the clearing's flatness at a point: 1 inside, 0 beyond its rim.
    float flatness(Vec3 p) const {
        if (clearing.radius <= 0) {
            return 0;
        }
        const float d = std::hypot(p.x - clearing.x, p.z - clearing.z);
        return std::clamp((clearing.radius * 1.8f - d) / (clearing.radius * 0.8f), 0.0f, 1.0f);
    }

    Vec3 point(float ring, float angle) const {
        const Vec3 c = centre();
        const float r = ring * reach(angle);
        Vec3 p{c.x + (x1 - x0) / 2 * r * std::cos(angle), 0,
               c.z + (z1 - z0) / 2 * r * std::sin(angle)};
        const float h = terrain(ring, angle);
        p.y = h > 1.0f ? h + (1.0f - h) * flatness(p) : h;
        return p;
    }
};

Mesh islandMesh(const IslandShape& s) {
    Mesh m;
    const auto ground = m.addMaterial(textured(tex::island));
    const int rings = static_cast<int>(std::size(ringRadii));
    std::vector<Vec3> accumulated;
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * pi * i / segments;
            // v follows the rings: the texture runs from hill top to beach.
            m.addVertex(s.point(ringRadii[r], a), {0, 1, 0}, 6.0f * i / segments,
                        std::min(ringRadii[r], 0.999f));
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = r * stride + i, b = a + 1, c = a + stride, d = c + 1;
            // Angle runs from +X towards +Z and rings outward; these face up.
            m.addTriangle(a, b, c, ground);
            m.addTriangle(b, d, c, ground);
        }
    }
    // Smooth normals from the faces around each vertex.
    std::vector<Vec3> normals(m.positions.size());
    for (const auto& t : m.triangles) {
        const Vec3 n =
            cross(m.positions[t[1]] - m.positions[t[0]], m.positions[t[2]] - m.positions[t[0]]);
        for (auto v : t) {
            normals[v] = normals[v] + n;
        }
    }
    for (std::size_t i = 0; i < normals.size(); ++i) {
        m.normals[i] = normalised(normals[i]);
    }
    return m;
}

void palm(MeshBuilder& b, Vec3 foot, Random& rnd, std::uint32_t bark, std::uint32_t leaf) {
    const float height = rnd.between(20, 30);
    const float lean = rnd.between(0, 2 * pi);
    const Vec3 bend{std::cos(lean), 0, std::sin(lean)};
    Vec3 at = foot - Vec3{0, 1, 0};
    const int pieces = 3;
    for (int i = 0; i < pieces; ++i) {
        const float t = float(i + 1) / pieces;
        const Vec3 next = foot + Vec3{0, height * t, 0} + bend * (4.0f * t * t);
        b.tube(at, next - at, 1.7f - 0.2f * i, 1.5f - 0.2f * i, 5, bark);
        at = next;
    }
    const int leaves = 6;
    for (int i = 0; i < leaves; ++i) {
        const float a = 2 * pi * i / leaves + rnd.between(0, 0.4f);
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const Vec3 side{-out.z, 0, out.x};
        const Vec3 mid = at + out * 6.0f + Vec3{0, 1.0f, 0};
        const Vec3 tip = at + out * 13.0f + Vec3{0, -5.0f, 0};
        b.polygon({at, mid + side * 2.2f, tip, mid - side * 2.2f}, leaf, true);
    }
}

void bush(MeshBuilder& b, Vec3 foot, Random& rnd, std::uint32_t leaf) {
    const float r = rnd.between(3.5f, 6.0f);
    b.ellipsoid(foot + Vec3{0, r * 0.5f, 0}, {r, r * 0.8f, r}, 4, 7, leaf);
}

void fern(MeshBuilder& b, Vec3 foot, Random& rnd, std::uint32_t leaf) {
    const int blades = 6;
    for (int i = 0; i < blades; ++i) {
        const float a = 2 * pi * i / blades + rnd.between(0, 0.5f);
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const Vec3 side{-out.z, 0, out.x};
        b.polygon({foot + side * 0.8f, foot + out * 7.0f + Vec3{0, 6, 0}, foot - side * 0.8f}, leaf,
                  true);
    }
}

Mesh vegetationMesh(const IslandShape& s) {
    MeshBuilder b(6.0f);
    Random rnd(s.seed * 7919u + 17u);
    const auto barkA = b.material(textured(tex::palmA));
    const auto leafA = b.material(textured(tex::palmC));
    const auto bushLeaf = b.material(textured(tex::plantB));
    const auto fernLeaf = b.material(textured(tex::plantC));
    const float area = (s.x1 - s.x0) * (s.z1 - s.z0);
    const int palms = std::clamp(static_cast<int>(area / 14000), 3, 9);
    const int plants = std::clamp(static_cast<int>(area / 12000), 4, 10);
    // Plants keep off the clearing, where a building stands; on an island that
    // is nearly all clearing they grow by the shore.
    auto spot = [&](float inner, float outer) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const Vec3 p = s.point(rnd.between(inner, outer), rnd.between(0, 2 * pi));
            if (s.flatness(p) == 0.0f) {
                return p - Vec3{0, 0.5f, 0};
            }
        }
        return s.point(0.86f, rnd.between(0, 2 * pi)) - Vec3{0, 0.5f, 0};
    };
    for (int i = 0; i < palms; ++i) {
        palm(b, spot(0.35f, 0.8f), rnd, barkA, leafA);
    }
    for (int i = 0; i < plants; ++i) {
        if (i % 2 == 0) {
            bush(b, spot(0.1f, 0.75f), rnd, bushLeaf);
        } else {
            fern(b, spot(0.2f, 0.85f), rnd, fernLeaf);
        }
    }
    return b.take();
}

// The boxes the stages give each island, relative to its position, and the
// spots where they stand a tower or a boss; islands no stage places yet get
// boxes of their own.
std::vector<std::pair<std::string, IslandShape>> islands() {
    return {
        {"island01.x", {-160, -200, 160, 200, 1, 3, 24, {0, 0, 40}}},
        {"island02.x", {-160, -200, 160, 200, 2, 4, 22}},
        {"island03.x", {-160, -200, 160, 200, 3, 2, 28}},
        {"island04.x", {-160, -200, 160, 200, 4, 5, 22, {0, 0, 40}}},
        {"island05.x", {-100, -100, 100, 100, 5, 3, 16}},
        {"island06.x", {-100, -100, 100, 100, 6, 4, 14}},
        {"island07.x", {-200, -200, 300, 200, 7, 3, 26, {100, 0, 40}}},
        {"island08.x", {-300, -200, 200, 200, 8, 2, 30, {-100, 0, 40}}},
        {"island09.x", {-200, -200, 400, 200, 9, 4, 24, {200, 0, 40}}},
        {"island10.x", {-400, -200, 200, 200, 10, 3, 26}},
        {"island11.x", {-200, -400, 200, 400, 11, 5, 32}},
        {"island12.x", {-200, -400, 200, 400, 12, 2, 30}},
        {"island13.x", {-150, -150, 150, 150, 13, 3, 20}},
        {"island14.x", {-200, -120, 200, 120, 14, 4, 18}},
        {"island15.x", {-120, -220, 120, 220, 15, 2, 24}},
        {"island16.x", {-250, -250, 250, 250, 16, 5, 32}},
        // The rock the cannon fortress sits on.
        {"island201.x", {-120, -100, 120, 100, 201, 3, 10, {0, 0, 70}}},
    };
}

// A square grid of cells facing up, its texture repeating every uvRepeat units.
template <typename Height>
Mesh grid(float x0, float z0, float x1, float z1, int cells, const Material& material,
          float uvRepeat, Height height) {
    Mesh m;
    const auto surface = m.addMaterial(material);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = x0 + (x1 - x0) * i / cells;
            const float z = z0 + (z1 - z0) * j / cells;
            m.addVertex({x, height(i, j), z}, {0, 1, 0}, x / uvRepeat, z / uvRepeat);
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            m.addTriangle(a, c, b, surface);
            m.addTriangle(b, c, d, surface);
        }
    }
    return m;
}

// Covers a stage's stretch of sea around its offset, below the hulls.
Mesh seaBed() {
    return grid(
        -4000, -5500, 4000, 2500, 16, textured(tex::seaBed, 0.8f, 0.85f, 0.8f), 120.0f,
        [](int i, int j) { return -70.0f + 8.0f * std::sin(i * 1.3f) * std::cos(j * 0.9f); });
}

// Made once per game at the first stage's offset and never moved, so it
// reaches over every stage and well beyond the far plane. Two layers move
// against each other: the surface drifts along +X and the crests run along
// -Z, each loop by whole repeats of its texture, so the loop has no seam.
Model water() {
    constexpr float reach = 24000.0f;
    constexpr float surfaceRepeat = 240.0f;
    constexpr float crestRepeat = 160.0f;
    constexpr float loopSeconds = 24.0f;
    Material surface = textured(tex::water, 0.7f, 0.85f, 1.0f);
    surface.diffuse.a = 0.55f;
    surface.specular = {0.6f, 0.6f, 0.6f, 1.0f};
    surface.power = 30.0f;
    Material crests = textured(tex::waterCrests, 0.9f, 0.95f, 1.0f);
    crests.emissive = {0.3f, 0.3f, 0.3f, 1.0f};
    Model model;
    model.root.name = "water01";
    ModelFrame surfaceFrame;
    surfaceFrame.name = "water_surface";
    surfaceFrame.meshes.push_back(grid(-reach, -reach, reach, reach, 8, surface, surfaceRepeat,
                                       [](int, int) { return 0.0f; }));
    ModelFrame crestFrame;
    crestFrame.name = "water_crests";
    crestFrame.meshes.push_back(
        grid(-reach, -reach, reach, reach, 8, crests, crestRepeat, [](int, int) { return 0.15f; }));
    model.root.children.push_back(std::move(surfaceFrame));
    model.root.children.push_back(std::move(crestFrame));
    model.slides.push_back({"water_surface", {surfaceRepeat, 0, 0}, loopSeconds});
    model.slides.push_back({"water_crests", {0, 0, -3 * crestRepeat}, loopSeconds});
    return model;
}

}  // namespace

void addIslandModels(ModelList& out) {
    for (const auto& [name, shape] : islands()) {
        addModel(out, name, islandMesh(shape));
        addModel(out, vegetationName(name), vegetationMesh(shape));
    }
    addModel(out, "sea_bed.x", seaBed());
    out.push_back({"water01.X", water()});
}
