#include <cmath>
#include <numbers>

#include "crate_looks.h"
#include "model_catalogue.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A 15-unit crate afloat, its box filling the pickup's (-7.5, -7.5) to
// (7.5, 7.5). It rides high, so most of each side shows above the water, and
// every face but the bottom carries the whole picture the right way up as the
// game's camera sees it: the lid's top towards -X, the sides' towards +Y.
// A little glow keeps the sides that face away from the sun readable.
Mesh crate(const CrateLook& look) {
    constexpr float half = 7.5f;
    const Vec3 centre{0, 4.5f, 0};
    Mesh m;
    Material picture = textured(look.texture);
    picture.emissive = {0.35f, 0.35f, 0.35f, 1.0f};
    const auto material = m.addMaterial(picture);
    struct Face {
        Vec3 normal, up;
    };
    const Face faces[] = {{{0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
                          {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                          {{0, 0, -1}, {0, 1, 0}}, {{0, -1, 0}, {1, 0, 0}}};
    for (const Face& f : faces) {
        // Seen from outside, right is the normal crossed with up.
        const Vec3 right = cross(f.normal, f.up);
        const Vec3 mid = centre + f.normal * half;
        const std::uint32_t topLeft = m.addVertex(mid + (f.up - right) * half, f.normal, 0, 0);
        const std::uint32_t topRight = m.addVertex(mid + (f.up + right) * half, f.normal, 1, 0);
        const std::uint32_t bottomRight = m.addVertex(mid + (right - f.up) * half, f.normal, 1, 1);
        const std::uint32_t bottomLeft = m.addVertex(mid - (f.up + right) * half, f.normal, 0, 1);
        m.addTriangle(topLeft, topRight, bottomRight, material);
        m.addTriangle(topLeft, bottomRight, bottomLeft, material);
    }
    return m;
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
    for (const CrateLook& look : crateLooks) {
        addModel(out, look.model, crate(look));
    }
    addModel(out, "key.x", key());
    addModel(out, "treasurechest.x", treasureChest());
}
