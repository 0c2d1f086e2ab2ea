#include <cmath>
#include <numbers>

#include "model_catalogue.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A 15-unit crate afloat: its box fills the pickup's (-7.5, -7.5) to (7.5, 7.5).
struct Crate {
    MeshBuilder b{8.0f};
    std::uint32_t emblem;
    static constexpr float top = 9.0f;

    Crate(float r, float g, float bl, const Material& emblemMaterial) {
        const auto wood = b.material(textured(tex::smallShip, r, g, bl));
        const auto frame = b.material(colour(r * 0.5f, g * 0.5f, bl * 0.5f));
        emblem = b.material(emblemMaterial);
        b.box({0, 1.5f, 0}, {7.5f, 7.5f, 7.5f}, wood);
        for (float x : {-6.8f, 6.8f}) {
            b.box({x, top + 0.3f, 0}, {0.8f, 0.4f, 7.6f}, frame);
        }
    }
};

Mesh healthCrate() {
    Crate c(0.95f, 0.95f, 0.92f, colour(0.9f, 0.05f, 0.05f));
    c.b.box({0, Crate::top + 0.5f, 0}, {5.5f, 0.5f, 1.8f}, c.emblem);
    c.b.box({0, Crate::top + 0.5f, 0}, {1.8f, 0.5f, 5.5f}, c.emblem);
    return c.b.take();
}

Mesh staminaCrate() {
    Crate c(0.3f, 0.85f, 0.3f, glowing(1.0f, 0.9f, 0.1f));
    // A lightning bolt in two strokes.
    const float y = Crate::top + 1;
    c.b.polygon({{-3, y, -6}, {3, y, -1}, {-1, y, 1}}, c.emblem, true);
    c.b.polygon({{1, y, -1}, {3, y, 6}, {-3, y, 1}}, c.emblem, true);
    return c.b.take();
}

Mesh ammoCrate() {
    Crate c(0.85f, 0.7f, 0.3f, colour(0.1f, 0.1f, 0.1f));
    for (float x : {-3.5f, 0.0f, 3.5f}) {
        c.b.ellipsoid({x, Crate::top + 1.6f, 0}, {1.6f, 1.6f, 1.6f}, 4, 6, c.emblem);
    }
    return c.b.take();
}

Mesh randomCrate() {
    Crate c(0.6f, 0.3f, 0.8f, glowing(1.0f, 1.0f, 1.0f));
    const float y = Crate::top + 0.8f;
    c.b.cap({{4, y, 0}, {0, y, 4}, {-4, y, 0}, {0, y, -4}}, c.emblem);
    return c.b.take();
}

Mesh shotgunCrate() {
    Crate c(0.55f, 0.55f, 0.6f, colour(0.8f, 0.1f, 0.1f));
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        c.b.tube({x, Crate::top + 1.2f, 4}, {0, 0, -8}, 1.2f, 1.2f, 6, c.emblem);
    }
    return c.b.take();
}

Mesh flamethrowerCrate() {
    Crate c(1.0f, 0.55f, 0.15f, glowing(1.0f, 0.35f, 0.0f));
    c.b.tube({0, Crate::top, 0}, {0, 8, 0}, 3.5f, 0.0f, 6, c.emblem);
    return c.b.take();
}

Mesh flameCannonCrate() {
    Crate c(0.8f, 0.15f, 0.1f, glowing(1.0f, 0.5f, 0.1f));
    c.b.ellipsoid({0, Crate::top + 2.5f, 0}, {2.8f, 2.8f, 2.8f}, 5, 8, c.emblem);
    return c.b.take();
}

Mesh ramCrate() {
    Crate c(0.35f, 0.38f, 0.45f, colour(0.75f, 0.75f, 0.8f));
    const float y = Crate::top + 0.2f;
    c.b.loft({{4, y, 5}, {-4, y, 5}, {0, y, -6}}, {{3, y + 3, 4}, {-3, y + 3, 4}, {0, y + 3, -4}},
             c.emblem);
    return c.b.take();
}

Mesh key() {
    MeshBuilder b(8.0f);
    const auto gold = b.material(glowing(1.0f, 0.8f, 0.2f));
    const float y = 3.0f;
    // The bow: a ring of short bars, lying flat so it reads from above.
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * pi * i / 10;
        b.box({4.0f * std::cos(a), y, -4.0f + 4.0f * std::sin(a)}, {1.4f, 1.0f, 0.9f}, gold,
              -a + pi / 2);
    }
    b.box({0, y, 3.0f}, {0.9f, 1.0f, 4.5f}, gold);
    b.box({1.8f, y, 6.0f}, {1.4f, 1.0f, 0.7f}, gold);
    b.box({1.8f, y, 4.0f}, {1.4f, 1.0f, 0.7f}, gold);
    return b.take();
}

Mesh treasureChest() {
    MeshBuilder b(8.0f);
    const auto wood = b.material(textured(tex::smallShip, 0.6f, 0.35f, 0.15f));
    const auto gold = b.material(glowing(1.0f, 0.8f, 0.15f));
    b.box({0, 2.0f, 0}, {7.0f, 5.0f, 5.0f}, wood);
    b.tube({-7.0f, 7.0f, 0}, {14.0f, 0, 0}, 5.0f, 5.0f, 8, wood);
    for (float x : {-5.0f, 0.0f, 5.0f}) {
        b.tube({x - 0.6f, 7.0f, 0}, {1.2f, 0, 0}, 5.4f, 5.4f, 8, gold);
    }
    b.box({0, 6.5f, -5.2f}, {1.2f, 1.5f, 0.4f}, gold);
    return b.take();
}

}  // namespace

void addPickupModels(ModelList& out) {
    addModel(out, "health_crate.x", healthCrate());
    addModel(out, "stamina_crate.x", staminaCrate());
    addModel(out, "ammo_crate.x", ammoCrate());
    addModel(out, "random_crate.x", randomCrate());
    addModel(out, "shotgun_crate.x", shotgunCrate());
    addModel(out, "flamethrower_crate.x", flamethrowerCrate());
    addModel(out, "flamecannon_crate.x", flameCannonCrate());
    addModel(out, "ram_crate.x", ramCrate());
    addModel(out, "key.x", key());
    addModel(out, "treasurechest.x", treasureChest());
}
