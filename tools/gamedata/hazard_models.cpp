#include <cmath>
#include <numbers>

#include "model_catalogue.h"
#include "random.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The whirlpool: a funnel sloping from a foam rim down to a dark eye below
// the water, with foam arms spiralling into it. The arms, a broken ring of
// foam on the rim and a tighter swirl near the eye sit in frames of their
// own that its animation set turns, the inner swirl twice as fast, all the
// same way; the set loops after one turn of the arms.
constexpr float whirlpoolRadius = 21.0f;
constexpr float whirlpoolLoop = 2.4f;

// The funnel's height at a share of the radius from the eye outwards.
float funnelHeight(float share) {
    return 1.2f - 6.0f * (1.0f - share) * (1.0f - share);
}

Vec3 onFunnel(float share, float angle, float lift) {
    const float r = whirlpoolRadius * share;
    return {r * std::cos(angle), funnelHeight(share) + lift, r * std::sin(angle)};
}

Mesh funnel() {
    Mesh m;
    constexpr int rings = 6;
    constexpr int segments = 32;
    // Darker towards the eye, so the slope reads as depth.
    std::uint32_t bands[rings];
    for (int r = 0; r < rings; ++r) {
        const float t = static_cast<float>(r) / (rings - 1);
        bands[r] = m.addMaterial(colour(0.02f + 0.3f * t, 0.08f + 0.45f * t, 0.2f + 0.55f * t));
    }
    for (int r = 0; r < rings; ++r) {
        const float inner = static_cast<float>(r) / rings;
        const float outer = static_cast<float>(r + 1) / rings;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * pi * i / segments;
            const float a1 = 2 * pi * (i + 1) / segments;
            // The slope's normal leans towards the eye.
            auto vertex = [&](float share, float angle) {
                const float slope = 12.0f * (1.0f - share) / whirlpoolRadius;
                const Vec3 n = normalised({-slope * std::cos(angle), 1, -slope * std::sin(angle)});
                return m.addVertex(onFunnel(share, angle, 0), n, 0, 0);
            };
            const std::uint32_t a = vertex(inner, a0), b = vertex(outer, a0);
            const std::uint32_t c = vertex(outer, a1), d = vertex(inner, a1);
            // Angles run from +X towards +Z: these face up.
            m.addTriangle(a, d, c, bands[r]);
            m.addTriangle(a, c, b, bands[r]);
        }
    }
    return m;
}

// Foam arms curling in from `outer` to `inner` shares of the radius.
Mesh arms(int count, float inner, float outer, float curl, float width, const Material& foam) {
    MeshBuilder b(10.0f);
    const auto material = b.material(foam);
    constexpr int steps = 12;
    for (int arm = 0; arm < count; ++arm) {
        for (int i = 0; i < steps; ++i) {
            auto at = [&](int k, float side) {
                const float t = static_cast<float>(k) / steps;
                const float share = outer + (inner - outer) * t;
                const float angle = 2 * pi * arm / count + curl * t;
                // Thinning towards the eye.
                const float across = side * width * (1.0f - 0.6f * t) / whirlpoolRadius;
                return onFunnel(share + across, angle, 0.25f);
            };
            b.polygon({at(i, -1), at(i + 1, -1), at(i + 1, 1), at(i, 1)}, material, true);
        }
    }
    return b.take();
}

Mesh foamRing() {
    MeshBuilder b(10.0f);
    const auto foam = b.material(glowing(0.85f, 0.93f, 1.0f));
    constexpr int dashes = 9;
    for (int i = 0; i < dashes; ++i) {
        const float a0 = 2 * pi * i / dashes;
        const float a1 = a0 + 2 * pi / dashes * 0.6f;
        std::vector<Vec3> strip;
        for (int k = 0; k <= 4; ++k) {
            strip.push_back(onFunnel(1.0f, a0 + (a1 - a0) * k / 4, 0.3f));
        }
        for (int k = 4; k >= 0; --k) {
            strip.push_back(onFunnel(0.86f, a0 + (a1 - a0) * k / 4, 0.3f));
        }
        // The dash is a bent strip: one flat piece per step along it.
        for (int k = 0; k < 4; ++k) {
            b.polygon({strip[k], strip[k + 1], strip[8 - k], strip[9 - k]}, foam, true);
        }
    }
    return b.take();
}

Model whirlpool() {
    Model model;
    model.root.name = "whirlpool";
    model.root.meshes.push_back(funnel());
    const Material foam = glowing(0.9f, 0.95f, 1.0f);
    const Material spray = glowing(0.55f, 0.75f, 0.95f);
    struct Part {
        const char* frame;
        Mesh mesh;
        int turns;
    };
    Part parts[] = {
        {"whirlpool_arms", arms(5, 0.12f, 0.95f, 2.6f, 1.6f, foam), 1},
        {"whirlpool_rim", foamRing(), 1},
        {"whirlpool_eye", arms(3, 0.05f, 0.45f, 2.0f, 0.9f, spray), 2},
    };
    for (Part& part : parts) {
        ModelFrame frame;
        frame.name = part.frame;
        frame.meshes.push_back(std::move(part.mesh));
        model.root.children.push_back(std::move(frame));
        // Negative turns run anticlockwise seen from above.
        model.spins.push_back({part.frame, whirlpoolLoop / part.turns, -part.turns});
    }
    return model;
}

Mesh oilPatch() {
    MeshBuilder b(10.0f);
    Material oil = colour(0.04f, 0.03f, 0.03f);
    oil.specular = {0.7f, 0.6f, 0.8f, 1.0f};
    oil.power = 40.0f;
    const auto m = b.material(oil);
    const auto sheen = b.material(colour(0.2f, 0.12f, 0.25f));
    Random rnd(31);
    std::vector<Vec3> outline = circleOutline({0, 0.3f, 0}, 20, 20, 16);
    for (Vec3& p : outline) {
        const float k = rnd.between(0.75f, 1.05f);
        p.x *= k;
        p.z *= k;
    }
    // The ragged edge is not convex, so the patch fans out from its middle.
    const Vec3 middle{0, 0.3f, 0};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        b.polygon({middle, outline[(i + 1) % outline.size()], outline[i]}, m);
    }
    b.cap(circleOutline({4, 0.4f, -3}, 6, 4, 10), sheen);
    return b.take();
}

Mesh coralReef() {
    MeshBuilder b(6.0f);
    const auto base = b.material(colour(0.75f, 0.6f, 0.45f));
    const std::uint32_t colours[] = {b.material(colour(1.0f, 0.45f, 0.55f)),
                                     b.material(colour(1.0f, 0.6f, 0.2f)),
                                     b.material(colour(0.7f, 0.35f, 0.85f))};
    b.loft(circleOutline({0, -6, 0}, 20, 18, 10), circleOutline({0, -1, 0}, 15, 13, 10), base);
    Random rnd(77);
    // Branches stand well above the surface so the reef reads through the water.
    for (int i = 0; i < 11; ++i) {
        const float a = rnd.between(0, 2 * pi);
        const float r = rnd.between(2, 15);
        const Vec3 foot{r * std::cos(a), -2, r * std::sin(a)};
        const Vec3 up{rnd.between(-3, 3), rnd.between(9, 15), rnd.between(-3, 3)};
        b.tube(foot, up, rnd.between(1.8f, 3.0f), 0.8f, 5, colours[i % 3]);
        b.ellipsoid(foot + up, {2.4f, 2.0f, 2.4f}, 3, 5, colours[(i + 1) % 3]);
    }
    return b.take();
}

// A jagged rock reaching about `radius` from its centre.
Mesh rock(float radius, float height, unsigned seed) {
    MeshBuilder b(8.0f);
    const auto stone = b.material(colour(0.5f, 0.48f, 0.45f));
    const auto dark = b.material(colour(0.35f, 0.33f, 0.31f));
    Random rnd(seed);
    auto jagged = [&](float y, float r) {
        std::vector<Vec3> ring = circleOutline({0, y, 0}, r, r, 9);
        for (Vec3& p : ring) {
            const float k = rnd.between(0.8f, 1.1f);
            p = {p.x * k, p.y + rnd.between(-1.5f, 1.5f), p.z * k};
        }
        return ring;
    };
    const auto foot = jagged(-8, radius);
    const auto waist = jagged(height * 0.35f, radius * 0.8f);
    const auto crown = jagged(height, radius * 0.35f);
    b.loft(foot, waist, dark, true, false);
    b.loft(waist, crown, stone, false, true);
    return b.take();
}

Mesh mine() {
    MeshBuilder b(4.0f);
    const auto iron = b.material(colour(0.12f, 0.12f, 0.12f));
    const auto lamp = b.material(glowing(1.0f, 0.1f, 0.05f));
    const Vec3 centre{0, 1.5f, 0};
    b.ellipsoid(centre, {5.5f, 5.5f, 5.5f}, 6, 10, iron);
    const Vec3 spikes[] = {{1, 0, 0},        {-1, 0, 0},      {0, 0, 1},
                           {0, 0, -1},       {0, 1, 0},       {0.7f, 0.7f, 0},
                           {-0.7f, 0.7f, 0}, {0, 0.7f, 0.7f}, {0, 0.7f, -0.7f}};
    for (const Vec3& s : spikes) {
        b.tube(centre + s * 4.5f, s * 4.0f, 1.0f, 0.0f, 5, iron);
    }
    b.ellipsoid(centre + Vec3{0, 9.0f, 0}, {1.2f, 1.2f, 1.2f}, 3, 6, lamp);
    return b.take();
}

}  // namespace

void addHazardModels(ModelList& out) {
    out.push_back({"whirlpool_mesha.x", whirlpool()});
    addModel(out, "oil_mesh.x", oilPatch());
    addModel(out, "coral_mesha.x", coralReef());
    addModel(out, "rocksa_mesh.x", rock(20, 16, 5));
    addModel(out, "rocksb_mesh.x", rock(33, 22, 9));
    addModel(out, "rocksc_mesh.x", rock(18, 26, 13));
    addModel(out, "mine.x", mine());
}

void addProjectileModels(ModelList& out) {
    {
        MeshBuilder b;
        b.ellipsoid({0, 0, 0}, {2, 2, 2}, 5, 8, b.material(colour(0.1f, 0.1f, 0.1f)));
        addModel(out, "Cannon_Ball.X", b.take());
    }
    {
        MeshBuilder b;
        b.ellipsoid({0, 0, 0}, {1.3f, 1.3f, 1.3f}, 4, 6, b.material(colour(0.7f, 0.7f, 0.65f)));
        addModel(out, "shotgun_shell.X", b.take());
    }
    {
        // Flames fly along -Z with their tail behind them.
        MeshBuilder b;
        b.ellipsoid({0, 0, 1}, {2.6f, 2.6f, 5}, 4, 7, b.material(glowing(1.0f, 0.4f, 0.05f)));
        b.ellipsoid({0, 0.5f, -0.5f}, {1.5f, 1.5f, 2.5f}, 3, 6,
                    b.material(glowing(1.0f, 0.9f, 0.3f)));
        addModel(out, "flames.X", b.take());
    }
    {
        MeshBuilder b;
        b.ellipsoid({0, 0, 0}, {2.5f, 2.5f, 2.5f}, 5, 8, b.material(glowing(1.0f, 0.35f, 0.05f)));
        b.tube({0, 0, 1.5f}, {0, 0, 7}, 2.0f, 0.0f, 6, b.material(glowing(1.0f, 0.8f, 0.2f)));
        addModel(out, "flaming_cannon.X", b.take());
    }
}
