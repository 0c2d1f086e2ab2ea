#include <cmath>

#include "model_catalogue.h"

namespace {

struct Hull {
    float length;
    float beam;
    float deck;  // deck height above the water line
};

struct Livery {
    Material hull;
    Material deck;
    Material sail;
    Material trim;
};

constexpr float keel = -4.0f;

// The deck outline, bow at -Z, running from +X towards +Z.
std::vector<Vec3> hullOutline(const Hull& h, float y, float scale) {
    return mirroredOutline({{0.0f, -1.0f},
                            {0.45f, -0.75f},
                            {0.85f, -0.4f},
                            {1.0f, 0.0f},
                            {0.95f, 0.55f},
                            {0.8f, 1.0f}},
                           y, h.beam / 2 * scale, h.length / 2 * scale);
}

// A square sail bellied forward: its top sits ahead of its foot.
void sail(MeshBuilder& b, float z, float bottom, float top, float width, std::uint32_t m) {
    const float depth = 1.2f;
    const float lean = (top - bottom) * 0.35f;
    auto rect = [&](float y, float dz) {
        return std::vector<Vec3>{{width / 2, y, z - depth + dz},
                                 {width / 2, y, z + depth + dz},
                                 {-width / 2, y, z + depth + dz},
                                 {-width / 2, y, z - depth + dz}};
    };
    b.loft(rect(bottom, 0.0f), rect(top, -lean), m);
}

Mesh ship(const Hull& h, const Livery& livery, int masts, const std::vector<Vec3>& guns,
          bool flamers) {
    MeshBuilder b(16.0f);
    const auto hullMaterial = b.material(livery.hull);
    const auto deckMaterial = b.material(livery.deck);
    const auto sailMaterial = b.material(livery.sail);
    const auto trimMaterial = b.material(livery.trim);
    const auto iron = b.material(colour(0.15f, 0.15f, 0.17f));

    b.loft(hullOutline(h, keel, 0.7f), hullOutline(h, h.deck, 1.0f), hullMaterial, true, false);
    b.cap(hullOutline(h, h.deck, 1.0f), deckMaterial);
    // Rails drawn as a thin rim of trim round the deck.
    b.loft(hullOutline(h, h.deck, 1.0f), hullOutline(h, h.deck + 1.5f, 1.02f), trimMaterial, false,
           false);

    // Stern castle and a raised forecastle.
    const float l = h.length / 2;
    b.box({0, h.deck + 2.5f, l * 0.72f}, {h.beam * 0.36f, 2.5f, l * 0.22f}, trimMaterial);
    b.box({0, h.deck + 1.5f, -l * 0.55f}, {h.beam * 0.22f, 1.5f, l * 0.12f}, deckMaterial);

    const float mastHeight = h.length * 0.8f;
    for (int i = 0; i < masts; ++i) {
        const float z = masts == 1 ? -l * 0.05f : l * (-0.3f + 0.55f * i / (masts - 1));
        b.tube({0, h.deck, z}, {0, mastHeight, 0}, h.beam * 0.04f + 0.4f, h.beam * 0.03f, 6,
               trimMaterial);
        sail(b, z, h.deck + mastHeight * 0.3f, h.deck + mastHeight * 0.9f, h.beam * 1.15f,
             sailMaterial);
    }
    // A pennant at the main mast head shows the colours from far off.
    b.polygon({{0, h.deck + mastHeight, 0},
               {0, h.deck + mastHeight - 4, 0},
               {0, h.deck + mastHeight - 2, 8}},
              sailMaterial, true);

    for (const Vec3& gun : guns) {
        // Broadside guns point out of the side they sit on; chasers forward.
        const Vec3 aim =
            std::fabs(gun.x) > 1.0f ? Vec3{gun.x > 0 ? 1.0f : -1.0f, 0, 0} : Vec3{0, 0, -1};
        const Vec3 base = gun - aim * 2.0f;
        b.tube(base, aim * 6.0f, 1.1f, 0.9f, 6, iron);
    }
    if (flamers) {
        const auto flame = b.material(glowing(1.0f, 0.45f, 0.05f));
        b.tube({-2.0f, h.deck + 1, -l + 2}, {0, 0, -4}, 2.2f, 1.0f, 6, iron);
        b.tube({2.5f, h.deck + 1, -l + 1}, {0, 0, -4}, 2.2f, 1.0f, 6, iron);
        b.ellipsoid({0, h.deck + 3, l * 0.72f}, {3, 2, 3}, 3, 6, flame);
    }
    return b.take();
}

Livery livery(const std::string& texture, RGBA hull, RGBA sail, RGBA trim) {
    Livery l;
    l.hull = textured(texture, hull.r, hull.g, hull.b);
    l.deck = textured(texture, 0.85f, 0.7f, 0.5f);
    l.sail = colour(sail.r, sail.g, sail.b);
    l.trim = colour(trim.r, trim.g, trim.b);
    return l;
}

}  // namespace

void addShipModels(ModelList& out) {
    const Hull player{46, 20, 6.5f};
    const Hull small{40, 16, 5.0f};
    const Hull big{80, 32, 7.0f};
    const Hull boss{92, 34, 7.5f};

    const std::vector<Vec3> playerGuns{{9.551f, 7.385f, -3.429f}, {9.551f, 7.385f, 1.891f},
                                       {9.551f, 7.385f, 7.115f},  {-9.606f, 7.385f, -3.429f},
                                       {-9.606f, 7.385f, 1.891f}, {-9.606f, 7.385f, 7.115f},
                                       {0.0f, 10.576f, -23.078f}};
    const std::vector<Vec3> smallGuns{{0, 6.103f, -11.177f}};
    const std::vector<Vec3> bigGuns{{0, 7.712f, -24.109f}, {15, 7.5f, 0}, {-15, 7.5f, 0}};

    const RGBA white{0.95f, 0.93f, 0.85f, 1}, wood{0.8f, 0.6f, 0.4f, 1};
    const RGBA red{0.85f, 0.1f, 0.08f, 1}, blue{0.1f, 0.25f, 0.9f, 1};
    const RGBA black{0.12f, 0.12f, 0.12f, 1}, orange{1.0f, 0.5f, 0.1f, 1};
    const RGBA teal{0.1f, 0.7f, 0.7f, 1}, dark{0.35f, 0.3f, 0.28f, 1};
    const RGBA ember{0.6f, 0.2f, 0.1f, 1}, sea{0.35f, 0.5f, 0.7f, 1};
    const RGBA gold{0.9f, 0.75f, 0.2f, 1}, grey{0.6f, 0.6f, 0.6f, 1};

    addModel(out, "Player_Shipa.X",
             ship(player, livery(tex::smallShip, wood, red, red), 2, playerGuns, false));
    addModel(out, "Player_Shipb.X",
             ship(player, livery(tex::smallShip, wood, blue, blue), 2, playerGuns, false));

    addModel(out, "basic_ships.x",
             ship(small, livery(tex::smallShip, wood, white, grey), 1, smallGuns, false));
    addModel(out, "basic_shipb.x",
             ship(big, livery(tex::bigShip, wood, white, grey), 3, bigGuns, false));
    addModel(out, "cannon_ships.x",
             ship(small, livery(tex::smallShip, dark, black, grey), 1, smallGuns, false));
    addModel(out, "cannon_shipb.x",
             ship(big, livery(tex::bigShip, dark, black, grey), 3, bigGuns, false));
    addModel(out, "fire_ships.x",
             ship(small, livery(tex::smallShip, ember, orange, black), 1, {}, true));
    addModel(out, "fire_shipb.x",
             ship(big, livery(tex::bigShip, ember, orange, black), 3, bigGuns, false));
    addModel(out, "water_ships.x",
             ship(small, livery(tex::smallShip, sea, teal, white), 1, smallGuns, false));
    addModel(out, "water_shipb.x",
             ship(big, livery(tex::bigShip, sea, teal, white), 3, bigGuns, false));
    addModel(out, "fire_boss.x", ship(boss, livery(tex::bigShip, black, red, gold), 3, {}, true));
}
