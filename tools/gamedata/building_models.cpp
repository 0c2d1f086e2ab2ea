#include <cmath>
#include <numbers>

#include "model_catalogue.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A gun on a carriage, its barrel along the heading (0 is -Z).
void cannon(MeshBuilder& b, Vec3 at, float heading, float length, std::uint32_t iron) {
    const Vec3 aim = turned({0, 0, -1}, heading);
    b.box(at - Vec3{0, 2.0f, 0}, {2.5f, 1.2f, 3.0f}, iron, heading);
    b.tube(at - aim * 2.0f, aim * length, 1.6f, 1.2f, 8, iron);
}

void crenellations(MeshBuilder& b, Vec3 centre, float radius, int count, std::uint32_t m) {
    for (int i = 0; i < count; ++i) {
        const float a = 2 * pi * i / count;
        b.box(centre + Vec3{radius * std::cos(a), 1.5f, radius * std::sin(a)}, {1.6f, 1.5f, 1.6f},
              m, -a);
    }
}

Mesh tower(const Material& stone, const Material& roof) {
    MeshBuilder b(12.0f);
    const auto rock = b.material(colour(0.45f, 0.42f, 0.38f));
    const auto wall = b.material(stone);
    const auto top = b.material(roof);
    const auto iron = b.material(colour(0.12f, 0.12f, 0.14f));
    b.loft(circleOutline({0, -4, 0}, 17, 15, 9), circleOutline({0, 2, 0}, 14, 12, 9), rock);
    b.loft(circleOutline({0, 2, 0}, 10, 10, 8), circleOutline({0, 28, 0}, 9, 9, 8), wall);
    b.loft(circleOutline({0, 28, 0}, 11, 11, 8), circleOutline({0, 30, 0}, 11, 11, 8), top);
    crenellations(b, {0, 30, 0}, 9.5f, 8, wall);
    cannon(b, {0, 33.239f, 0}, 0.0f, 11.0f, iron);
    return b.take();
}

Mesh fortress() {
    MeshBuilder b(24.0f);
    const auto rock = b.material(colour(0.42f, 0.4f, 0.36f));
    const auto stone = b.material(textured(tex::fortress));
    const auto roof = b.material(colour(0.55f, 0.2f, 0.15f));
    const auto iron = b.material(colour(0.12f, 0.12f, 0.14f));
    b.loft(circleOutline({0, -6, 0}, 112, 108, 14), circleOutline({0, 4, 0}, 100, 96, 14), rock);
    // Curtain walls on an octagon with a tower at each corner.
    const int sides = 8;
    const float r = 88.0f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * pi * i / sides + pi / 8;
        const float a1 = 2 * pi * (i + 1) / sides + pi / 8;
        const Vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)};
        const Vec3 p1{r * std::cos(a1), 0, r * std::sin(a1)};
        const Vec3 mid = (p0 + p1) * 0.5f;
        const float along = std::hypot(p1.x - p0.x, p1.z - p0.z);
        const float yaw = -std::atan2(p1.z - p0.z, p1.x - p0.x);
        b.box(mid + Vec3{0, 17, 0}, {along / 2, 13, 4}, stone, yaw);
        b.loft(circleOutline(p0 + Vec3{0, 4, 0}, 10, 10, 8),
               circleOutline(p0 + Vec3{0, 38, 0}, 9, 9, 8), stone);
        b.tube(p0 + Vec3{0, 38, 0}, {0, 10, 0}, 11, 0, 8, roof);
    }
    // The keep, and the gate tower whose gun covers the approach from the bow side.
    b.box({0, 27, 10}, {26, 23, 26}, stone);
    b.tube({0, 50, 10}, {0, 14, 0}, 30, 0, 4, roof);
    b.loft(circleOutline({0, 4, -73}, 14, 14, 8), circleOutline({0, 56, -73}, 12, 12, 8), stone);
    crenellations(b, {0, 56, -73}, 11, 8, stone);
    cannon(b, {0, 61, -73}, 0.0f, 14.0f, iron);
    return b.take();
}

// A floating gun battery with guns all round its front half.
Mesh cannonBoss() {
    MeshBuilder b(16.0f);
    const auto hull = b.material(colour(0.3f, 0.3f, 0.33f));
    const auto deck = b.material(colour(0.5f, 0.4f, 0.3f));
    const auto iron = b.material(colour(0.1f, 0.1f, 0.11f));
    const auto flag = b.material(colour(0.8f, 0.1f, 0.1f));
    auto outline = [](float y, float s) {
        return mirroredOutline({{0.0f, -1.0f},
                                {0.524f, -0.9f},
                                {0.857f, -0.65f},
                                {1.0f, -0.25f},
                                {1.0f, 0.25f},
                                {0.81f, 0.5f}},
                               y, 42 * s, 80 * s);
    };
    b.loft(outline(-5, 0.85f), outline(12, 1.0f), hull, true, false);
    b.cap(outline(12, 1.0f), deck);
    b.box({0, 20, 0}, {20, 8, 26}, hull);
    b.tube({0, 28, 0}, {0, 30, 0}, 1.2f, 0.8f, 6, iron);
    b.polygon({{0, 58, 0}, {0, 50, 0}, {0, 54, 14}}, flag, true);
    const struct {
        Vec3 at;
        float heading;
    } guns[] = {
        {{-39.524f, 15.029f, 5.543f}, 1.5707964f},  {{-39.524f, 15.029f, -8.908f}, 1.5707964f},
        {{-39.524f, 15.029f, -22.67f}, 1.5707964f}, {{-33.121f, 14.268f, -47.758f}, 0.524f},
        {{-26.216f, 5.291f, -60.015f}, 0.785f},     {{-17.559f, 18.407f, -64.169f}, 0.5236f},
        {{-10.181f, 5.481f, -73.027f}, 6.0221853f}, {{-0.715f, 22.351f, -74.34f}, 0.0f},
        {{-10.181f, 5.481f, -73.027f}, 0.261f},     {{16.296f, 18.518f, -64.422f}, 5.7595854f},
        {{25.19f, 5.291f, -60.015f}, 5.498f},       {{31.783f, 14.268f, -47.758f}, 5.76f},
        {{37.598f, 15.029f, -22.067f}, 4.712389f},  {{37.598f, 15.029f, -8.908f}, 4.712389f},
        {{37.598f, 15.029f, 5.543f}, 4.712389f}};
    for (const auto& g : guns) {
        cannon(b, g.at, g.heading, 10.0f, iron);
    }
    return b.take();
}

// A round sea fortress on a reef, its tower gun on top and two guns at the front.
Mesh waterBoss() {
    MeshBuilder b(16.0f);
    const auto reef = b.material(colour(0.3f, 0.45f, 0.45f));
    const auto stone = b.material(colour(0.45f, 0.6f, 0.7f));
    const auto roof = b.material(colour(0.1f, 0.45f, 0.55f));
    const auto iron = b.material(colour(0.1f, 0.1f, 0.11f));
    b.loft(circleOutline({0, -5, 0}, 82, 80, 16), circleOutline({0, 3, 0}, 74, 72, 16), reef);
    b.loft(circleOutline({0, 3, 0}, 60, 60, 16), circleOutline({0, 16, 0}, 56, 56, 16), stone);
    crenellations(b, {0, 16, 0}, 54, 16, stone);
    b.loft(circleOutline({0, 16, -4}, 16, 16, 10), circleOutline({0, 44, -4}, 14, 14, 10), stone);
    b.loft(circleOutline({0, 44, -4}, 17, 17, 10), circleOutline({0, 46, -4}, 17, 17, 10), roof);
    cannon(b, {0, 48.751f, -4.028f}, 0.0f, 12.0f, iron);
    b.box({0, 5, -50}, {10, 4, 8}, stone);
    cannon(b, {-1.611f, 6.835f, -46.566f}, 0.0f, 10.0f, iron);
    cannon(b, {2.354f, 6.835f, -46.566f}, 0.0f, 10.0f, iron);
    for (int i = 0; i < 4; ++i) {
        const float a = pi / 4 + i * pi / 2;
        const Vec3 at{58 * std::cos(a), 3, 58 * std::sin(a)};
        b.loft(circleOutline(at, 9, 9, 8), circleOutline(at + Vec3{0, 24, 0}, 8, 8, 8), stone);
        b.tube(at + Vec3{0, 24, 0}, {0, 10, 0}, 10, 0, 8, roof);
    }
    return b.take();
}

}  // namespace

void addBuildingModels(ModelList& out) {
    addModel(out, "basic_tower.x", tower(textured(tex::tower), colour(0.55f, 0.52f, 0.48f)));
    addModel(out, "cannon_tower.x",
             tower(textured(tex::tower, 0.55f, 0.55f, 0.6f), colour(0.15f, 0.15f, 0.15f)));
    addModel(out, "fire_tower.x",
             tower(textured(tex::tower, 0.9f, 0.5f, 0.35f), glowing(1.0f, 0.4f, 0.05f)));
    addModel(out, "water_tower.x",
             tower(textured(tex::tower, 0.55f, 0.75f, 0.9f), colour(0.1f, 0.5f, 0.6f)));
    addModel(out, "basic_fortress.x", fortress());
    addModel(out, "cannon_boss.x", cannonBoss());
    addModel(out, "water_boss.x", waterBoss());
}
