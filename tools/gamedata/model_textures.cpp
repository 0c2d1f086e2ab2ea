#include <cmath>

#include "crate_looks.h"
#include "model_catalogue.h"
#include "random.h"
#include "texture_catalogue.h"

namespace {

constexpr int size = 128;

// Courses of blocks with mortar between them, every other course offset.
Image masonry(Colour stone, Colour mortar, int blockWidth, int blockHeight, unsigned seed) {
    Image image(size, size, mortar);
    Random random(seed);
    for (int row = 0; row * blockHeight < size; ++row) {
        const int offset = (row % 2) * blockWidth / 2;
        for (int x = -offset; x < size; x += blockWidth) {
            const float shade = random.between(0.85f, 1.15f);
            const Colour c{static_cast<std::uint8_t>(std::min(255.0f, stone.r * shade)),
                           static_cast<std::uint8_t>(std::min(255.0f, stone.g * shade)),
                           static_cast<std::uint8_t>(std::min(255.0f, stone.b * shade)), 255};
            image.fillRect(x + 1, row * blockHeight + 1, x + blockWidth - 1,
                           (row + 1) * blockHeight - 1, c);
        }
    }
    image.noise(seed, 0.12f);
    return image;
}

Image planks(Colour wood, unsigned seed) {
    Image image(size, size, wood);
    const int board = 16;
    Random random(seed);
    for (int y = 0; y < size; y += board) {
        const float shade = random.between(0.8f, 1.15f);
        image.fillRect(0, y, size, y + board, mix({0, 0, 0, 255}, wood, shade));
        image.fillRect(0, y, size, y + 1, mix(wood, {20, 10, 0, 255}, 0.7f));
        // Grain lines along the board.
        for (int g = 0; g < 3; ++g) {
            const float gy = y + 4 + g * 4 + std::sin(y * 0.3f + g) * 1.5f;
            image.line(0, gy, size, gy + 2, 0.8f, withAlpha(mix(wood, {40, 20, 5, 255}, 0.5f), 90));
        }
        const int joint = static_cast<int>(random.next() % size);
        image.fillRect(joint, y, joint + 1, y + board, mix(wood, {20, 10, 0, 255}, 0.6f));
    }
    image.noise(seed, 0.08f);
    return image;
}

Image islandGround() {
    // Rows run from the hill tops (top) to the wet sand at the water (bottom).
    Image image(size, size);
    const Colour rock{120, 110, 90, 255}, grass{70, 140, 50, 255}, lush{40, 110, 40, 255};
    const Colour sand{225, 205, 150, 255}, wet{180, 160, 110, 255};
    for (int y = 0; y < size; ++y) {
        const float t = y / float(size - 1);
        Colour c;
        if (t < 0.12f) {
            c = mix(rock, grass, t / 0.12f);
        } else if (t < 0.6f) {
            c = mix(lush, grass, (t - 0.12f) / 0.48f);
        } else if (t < 0.78f) {
            c = mix(grass, sand, (t - 0.6f) / 0.18f);
        } else if (t < 0.9f) {
            c = sand;
        } else {
            c = mix(sand, wet, (t - 0.9f) / 0.1f);
        }
        image.fillRect(0, y, size, y + 1, c);
    }
    image.noise(11, 0.15f);
    return image;
}

Image foliage(Colour dark, Colour light, unsigned seed, bool stripes) {
    Image image(size, size, dark);
    Random random(seed);
    for (int i = 0; i < 90; ++i) {
        const float x = random.between(0, size);
        const float y = random.between(0, size);
        if (stripes) {
            image.line(x, y, x + 10, y - 14, 2.0f, withAlpha(light, 160));
        } else {
            image.fillEllipse(x, y, 7, 5, withAlpha(light, 120));
        }
    }
    image.noise(seed, 0.1f);
    return image;
}

Image bark() {
    Image image(size, size, {120, 85, 50, 255});
    for (int y = 0; y < size; y += 8) {
        image.line(0, y, size, y + 3, 2.0f, {70, 45, 25, 255});
    }
    image.noise(5, 0.15f);
    return image;
}

Image seaBed() {
    Image image(size, size, {150, 140, 100, 255});
    for (int i = 0; i < 10; ++i) {
        const float y = i * 12.8f;
        for (int x = 0; x < size; x += 4) {
            image.line(x, y + 3 * std::sin(x * 0.1f), x + 4, y + 3 * std::sin((x + 4) * 0.1f), 2.0f,
                       withAlpha({110, 105, 75, 255}, 150));
        }
    }
    image.noise(23, 0.12f);
    return image;
}

Image water() {
    // Translucent, so the sea bed shows through; soft crests break up the tiling.
    Image image(size, size, {25, 80, 150, 165});
    Random random(41);
    for (int i = 0; i < 26; ++i) {
        const float x = random.between(0, size);
        const float y = random.between(0, size);
        const float w = random.between(6, 16);
        for (float dx : {-float(size), 0.0f, float(size)}) {
            image.line(x + dx - w, y, x + dx + w, y - 1.5f, 1.5f, {110, 170, 220, 120});
        }
    }
    image.noise(43, 0.06f);
    return image;
}

// Mostly clear, with short bright crests the surface below shows through;
// the strokes wrap at the edges so the picture tiles.
Image waterCrests() {
    Image image(size, size, {255, 255, 255, 0});
    Random random(47);
    for (int i = 0; i < 6; ++i) {
        const float x = random.between(0, size);
        const float y = random.between(0, size);
        const float w = random.between(4, 9);
        for (float dx : {-float(size), 0.0f, float(size)}) {
            for (float dy : {-float(size), 0.0f, float(size)}) {
                image.line(x + dx - w, y + dy + 1, x + dx, y + dy - 1, 1.6f, {235, 245, 255, 55});
                image.line(x + dx, y + dy - 1, x + dx + w, y + dy + 0.5f, 1.6f,
                           {235, 245, 255, 55});
            }
        }
    }
    return image;
}

}  // namespace

void addModelTextures(TextureList& out) {
    out.push_back({tex::island, islandGround()});
    out.push_back({tex::plantB, foliage({30, 100, 30, 255}, {90, 170, 60, 255}, 3, false)});
    out.push_back({tex::plantC, foliage({50, 120, 40, 255}, {140, 200, 80, 255}, 4, true)});
    out.push_back({tex::palmA, bark()});
    out.push_back({tex::palmC, foliage({40, 130, 40, 255}, {120, 200, 70, 255}, 6, true)});
    out.push_back({tex::gate, masonry({150, 145, 135, 255}, {80, 75, 70, 255}, 32, 16, 7)});
    out.push_back({tex::tower, masonry({170, 160, 140, 255}, {90, 85, 75, 255}, 16, 8, 8)});
    out.push_back({tex::smallShip, planks({150, 100, 55, 255}, 9)});
    out.push_back({tex::bigShip, planks({120, 80, 45, 255}, 10)});
    out.push_back({tex::fortress, masonry({190, 175, 140, 255}, {100, 90, 70, 255}, 42, 21, 12)});
    out.push_back({tex::seaBed, seaBed()});
    out.push_back({tex::water, water()});
    out.push_back({tex::waterCrests, waterCrests()});
    addCrateTextures(out);
}
