#include <cmath>

#include "bitmap_font.h"
#include "crate_looks.h"

namespace {

constexpr int size = 128;
const Colour ink{20, 15, 10, 255};
const Colour white{250, 250, 245, 255};

// A crate face of the kind's colour: a darker frame with iron corners round
// a plain field, so the picture in the middle stands out from a distance.
Image face(Colour body) {
    Image image(size, size, mix(body, ink, 0.45f));
    image.fillRect(10, 10, size - 10, size - 10, body);
    for (int y = 30; y < size - 10; y += 22) {
        image.fillRect(10, y, size - 10, y + 1, mix(body, ink, 0.18f));
    }
    for (int x : {0, size - 18}) {
        for (int y : {0, size - 18}) {
            image.fillRect(x, y, x + 18, y + 18, {70, 70, 75, 255});
            image.fillEllipse(x + 9.0f, y + 9.0f, 3, 3, {150, 150, 155, 255});
        }
    }
    image.noise(static_cast<unsigned>(body.r * 7 + body.g * 3 + body.b), 0.06f);
    return image;
}

// A polygon with a dark edge drawn round it first.
void outlined(Image& image, const std::vector<float>& xy, Colour fill, float edge) {
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        const std::size_t j = (i + 2) % xy.size();
        image.line(xy[i], xy[i + 1], xy[j], xy[j + 1], edge * 2, ink);
    }
    image.fillPolygon(xy, fill);
}

void cross(Image& image) {
    const float a = 40, b = 88, c = 22, d = 106;
    outlined(image, {a, c, b, c, b, a, d, a, d, b, b, b, b, d, a, d, a, b, c, b, c, a, a, a}, white,
             3);
}

void bolt(Image& image) {
    outlined(image, {74, 14, 30, 70, 60, 70, 48, 114, 98, 52, 68, 52, 86, 14}, {255, 225, 40, 255},
             3);
}

void cannonBalls(Image& image) {
    for (const auto& [x, y] : {std::pair{44.0f, 80.0f}, {84.0f, 80.0f}, {64.0f, 46.0f}}) {
        image.fillEllipse(x, y, 20, 20, ink);
        image.fillEllipse(x, y, 17, 17, {45, 45, 50, 255});
        image.fillEllipse(x - 6, y - 6, 5, 5, {150, 150, 160, 255});
    }
}

void questionMark(Image& image) {
    TextStyle style;
    style.pixel = 13;
    style.fill = white;
    style.outline = ink;
    style.outlineWidth = 3;
    drawTextCentred(image, size / 2.0f, size / 2.0f + 2, "?", style);
}

// Three shotgun shells side by side: red cases on brass bases.
void shells(Image& image) {
    for (int i = 0; i < 3; ++i) {
        const float x = 26.0f + i * 28.0f;
        outlined(image, {x, 20, x + 20, 20, x + 20, 84, x, 84}, {210, 35, 30, 255}, 3);
        outlined(image, {x, 84, x + 20, 84, x + 20, 108, x, 108}, {225, 185, 70, 255}, 3);
        image.fillRect(static_cast<int>(x) + 4, 24, static_cast<int>(x) + 8, 80,
                       {245, 110, 95, 255});
    }
}

// A flame standing on its base, in three tongues of colour.
void flame(Image& image, float cx, float bottom, float height, float width) {
    auto shape = [&](float scale) { return flameOutline(cx, bottom, height, width, scale); };
    outlined(image, shape(1.0f), {200, 40, 0, 255}, 2);
    image.fillPolygon(shape(0.75f), {255, 140, 20, 255});
    image.fillPolygon(shape(0.45f), {255, 235, 120, 255});
}

void fireball(Image& image) {
    flame(image, 74, 110, 96, 70);
    image.fillEllipse(54, 78, 28, 28, ink);
    image.fillEllipse(54, 78, 24, 24, {45, 45, 50, 255});
    image.fillEllipse(46, 70, 7, 7, {150, 150, 160, 255});
}

// A ram's iron head, point forward.
void ramHead(Image& image) {
    outlined(image, {18, 40, 76, 40, 112, 64, 76, 88, 18, 88}, {90, 95, 110, 255}, 3);
    outlined(image, {58, 50, 78, 50, 94, 64, 78, 78, 58, 78}, {200, 205, 215, 255}, 2);
    for (float x : {30.0f, 46.0f}) {
        image.fillEllipse(x, 52, 4, 4, ink);
        image.fillEllipse(x, 76, 4, 4, ink);
    }
}

Image crate(CrateKind kind) {
    switch (kind) {
        case CrateKind::Health: {
            Image image = face({200, 30, 30, 255});
            cross(image);
            return image;
        }
        case CrateKind::Stamina: {
            Image image = face({40, 150, 55, 255});
            bolt(image);
            return image;
        }
        case CrateKind::Ammo: {
            Image image = face({205, 165, 60, 255});
            cannonBalls(image);
            return image;
        }
        case CrateKind::Random: {
            Image image = face({125, 55, 180, 255});
            questionMark(image);
            return image;
        }
        case CrateKind::Shotgun: {
            Image image = face({30, 135, 145, 255});
            shells(image);
            return image;
        }
        case CrateKind::Flamethrower: {
            Image image = face({240, 135, 35, 255});
            flame(image, 64, 116, 104, 78);
            return image;
        }
        case CrateKind::FlameCannon: {
            Image image = face({70, 62, 60, 255});
            fireball(image);
            return image;
        }
        case CrateKind::Ram:
            break;
    }
    Image image = face({165, 170, 180, 255});
    ramHead(image);
    return image;
}

}  // namespace

void addCrateTextures(TextureList& out) {
    for (const CrateLook& look : crateLooks) {
        out.push_back({look.texture, crate(look.kind)});
    }
}
