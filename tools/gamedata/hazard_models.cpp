#include <cmath>
#include <numbers>

#include "model_catalogue.h"
#include "random.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The whirlpool turns: its swirl sits in a child frame the animation drives.
Model whirlpool() {
    MeshBuilder b(10.0f);
    const auto deep = b.material(colour(0.05f, 0.15f, 0.35f));
    const auto foam = b.material(colour(0.85f, 0.95f, 1.0f));
    b.cap(circleOutline({0, 0.3f, 0}, 21, 21, 24), deep);
    const int arms = 4;
    const int steps = 10;
    for (int arm = 0; arm < arms; ++arm) {
        for (int i = 0; i < steps; ++i) {
            auto at = [&](int k, float widen) {
                const float t = float(k) / steps;
                const float a = 2 * pi * arm / arms + t * 2.4f;
                const float r = 3 + 17 * t + widen;
                return Vec3{r * std::cos(a), 0.6f, r * std::sin(a)};
            };
            b.polygon({at(i, -1.2f), at(i + 1, -1.2f), at(i + 1, 1.2f), at(i, 1.2f)}, foam, true);
        }
    }
    Model model;
    model.root.name = "whirlpool";
    ModelFrame swirl;
    swirl.name = "whirlpool_swirl";
    swirl.meshes.push_back(b.take());
    model.root.children.push_back(std::move(swirl));
    model.spins.push_back({"whirlpool_swirl", 2.0f});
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
