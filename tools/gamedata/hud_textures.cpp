#include <cmath>
#include <functional>

#include "bitmap_font.h"
#include "texture_catalogue.h"

namespace {

const Colour ink{25, 15, 10, 255};

// The screen bands the display fills, in the bottle picture's own rows (it is
// drawn from screen row 70): health over rows 91..241, stamina over 71..221.
// The vials stand side by side, clear of the icons drawn beside them.
struct Chamber {
    int left, top, right, bottom;
};
constexpr Chamber healthChamber{94, 91, 118, 241};
constexpr Chamber staminaChamber{121, 71, 145, 221};

Image keyIcon() {
    Image image(64, 64);
    const Colour gold{250, 200, 50, 255};
    image.ring(18, 32, 11, 9, ink);
    image.line(26, 32, 58, 32, 10, ink);
    image.line(50, 32, 50, 46, 9, ink);
    image.line(41, 32, 41, 44, 9, ink);
    image.ring(18, 32, 11, 5, gold);
    image.line(27, 32, 56, 32, 5, gold);
    image.line(50, 32, 50, 44, 4, gold);
    image.line(41, 32, 41, 42, 4, gold);
    return image;
}

Image ramIcon() {
    Image image(64, 64);
    image.fillPolygon({4, 14, 44, 14, 62, 32, 44, 50, 4, 50}, ink);
    image.fillPolygon({8, 18, 42, 18, 56, 32, 42, 46, 8, 46}, {170, 175, 190, 255});
    image.fillPolygon({30, 24, 42, 24, 50, 32, 42, 40, 30, 40}, {110, 115, 130, 255});
    for (float x : {14.0f, 24.0f}) {
        image.fillEllipse(x, 24, 2.5f, 2.5f, ink);
        image.fillEllipse(x, 40, 2.5f, 2.5f, ink);
    }
    return image;
}

Image skullIcon() {
    Image image(64, 64);
    const Colour bone{245, 240, 225, 255};
    image.fillEllipse(32, 27, 24, 22, ink);
    image.fillRect(18, 38, 46, 60, ink);
    image.fillEllipse(32, 27, 21, 19, bone);
    image.fillRect(21, 38, 43, 57, bone);
    image.fillEllipse(23, 28, 6, 7, ink);
    image.fillEllipse(41, 28, 6, 7, ink);
    image.fillPolygon({32, 36, 28, 43, 36, 43}, ink);
    for (int x = 25; x <= 39; x += 5) {
        image.fillRect(x, 49, x + 1, 57, ink);
    }
    return image;
}

Image shotgunIcon() {
    Image image(64, 64);
    for (int i = 0; i < 3; ++i) {
        const int x = 10 + i * 16;
        image.fillRect(x - 1, 7, x + 13, 59, ink);
        image.fillRect(x + 1, 9, x + 11, 44, {200, 30, 25, 255});
        image.fillRect(x + 1, 44, x + 11, 57, {220, 180, 70, 255});
        image.fillRect(x + 3, 11, x + 5, 42, {240, 90, 80, 255});
    }
    return image;
}

void flame(Image& image, float cx, float bottom, float height, float width) {
    auto shape = [&](float scale) { return flameOutline(cx, bottom, height, width, scale); };
    image.fillPolygon(shape(1.0f), {200, 40, 0, 255});
    image.fillPolygon(shape(0.75f), {255, 140, 20, 255});
    image.fillPolygon(shape(0.45f), {255, 235, 120, 255});
}

Image flamingCannonIcon() {
    Image image(64, 64);
    flame(image, 38, 56, 50, 34);
    image.fillEllipse(26, 40, 17, 17, ink);
    image.fillEllipse(26, 40, 14, 14, {45, 45, 50, 255});
    image.fillEllipse(21, 35, 4, 4, {140, 140, 150, 255});
    return image;
}

Image flamethrowerIcon() {
    Image image(64, 64);
    flame(image, 32, 60, 56, 44);
    return image;
}

// A vial: straight sides and a round foot, so the fill's level reads on a scale.
bool inVial(const Chamber& c, float x, float y, float grow) {
    const float left = c.left - grow, right = c.right + grow;
    const float radius = (right - left) / 2;
    const float foot = c.bottom + grow - radius;
    if (x < left || x > right || y < c.top - grow || y > c.bottom + grow) {
        return false;
    }
    if (y <= foot) {
        return true;
    }
    return std::hypot(x - (left + radius), y - foot) <= radius;
}

Image shaped(const std::function<Colour(float, float)>& paint) {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            image.set(x, y, paint(x + 0.5f, y + 0.5f));
        }
    }
    return image;
}

// Alpha 255 inside the chamber and 0 elsewhere: the display writes its stencil where alpha >= 1.
Image chamberMask(const Chamber& c) {
    return shaped([&](float x, float y) {
        return inVial(c, x, y, 0) ? Colour{255, 255, 255, 255} : Colour{0, 0, 0, 0};
    });
}

Image bottleOutline() {
    Image image = shaped([](float x, float y) {
        for (const Chamber* c : {&healthChamber, &staminaChamber}) {
            const bool inside = inVial(*c, x, y, 0);
            if (!inside && inVial(*c, x, y, 1.5f)) {
                return Colour{210, 230, 240, 255};  // the glass rim
            }
            if (!inside && inVial(*c, x, y, 4)) {
                return Colour{30, 20, 15, 255};
            }
            if (inside && x < c->left + 6 && x > c->left + 3) {
                return Colour{255, 255, 255, 80};  // glint on the glass
            }
        }
        return Colour{0, 0, 0, 0};
    });
    for (const Chamber* c : {&healthChamber, &staminaChamber}) {
        image.fillRect(c->left + 1, c->top - 16, c->right - 1, c->top - 3, ink);
        image.fillRect(c->left + 3, c->top - 14, c->right - 3, c->top - 4, {160, 110, 55, 255});
    }
    // A cross beside the health vial's foot and a bolt under the stamina vial;
    // both read the same on the mirrored side.
    const float hx = healthChamber.left - 13.0f;
    const float hy = healthChamber.bottom - 8.0f;
    image.line(hx - 7, hy, hx + 7, hy, 7, ink);
    image.line(hx, hy - 7, hx, hy + 7, 7, ink);
    image.line(hx - 6, hy, hx + 6, hy, 4, {230, 30, 30, 255});
    image.line(hx, hy - 6, hx, hy + 6, 4, {230, 30, 30, 255});
    const float sx = (staminaChamber.left + staminaChamber.right) / 2.0f;
    const float sy = staminaChamber.bottom + 16.0f;
    image.fillPolygon({sx + 2, sy - 11, sx - 6, sy + 1, sx - 1, sy + 1, sx - 3, sy + 11, sx + 6,
                       sy - 2, sx + 1, sy - 2},
                      {60, 220, 60, 255});
    return image;
}

Image winScreen() {
    Image image(800, 600, {5, 10, 30, 150});
    image.fillRect(40, 40, 760, 560, {0, 0, 0, 60});
    image.fillRect(60, 60, 740, 64, {255, 210, 80, 255});
    image.fillRect(60, 536, 740, 540, {255, 210, 80, 255});
    drawTextCentred(image, 400, 150, "VICTORY!",
                    {12.0f, {255, 215, 70, 255}, {90, 20, 5, 255}, 5.0f});
    drawTextCentred(image, 400, 250, "THE TREASURE IS YOURS",
                    {4.0f, {250, 245, 230, 255}, {20, 20, 40, 255}, 2.0f});
    // The chest, open, with its gold.
    image.fillRect(310, 330, 490, 450, ink);
    image.fillRect(316, 336, 484, 444, {140, 80, 35, 255});
    image.fillRect(316, 380, 484, 390, {230, 180, 50, 255});
    image.fillEllipse(400, 330, 84, 24, {255, 215, 60, 255});
    for (int i = 0; i < 7; ++i) {
        image.fillEllipse(340 + i * 20.0f, 322 - (i % 3) * 6.0f, 9, 6, {255, 240, 140, 255});
    }
    drawTextCentred(image, 400, 500, "ESCAPE ENDS THE GAME",
                    {2.0f, {240, 240, 235, 255}, {0, 0, 0, 255}, 1.5f});
    return image;
}

}  // namespace

void addHudTextures(TextureList& out) {
    out.push_back({"Textures/key_icon.dds", keyIcon()});
    out.push_back({"Textures/ram_icon.dds", ramIcon()});
    out.push_back({"Textures/skull_icon.dds", skullIcon()});
    out.push_back({"Textures/shotgun_icon.dds", shotgunIcon()});
    out.push_back({"Textures/flaming_can_icon.dds", flamingCannonIcon()});
    out.push_back({"Textures/flamethrower_icon.dds", flamethrowerIcon()});
    out.push_back({"Textures/bottles_l.dds", bottleOutline()});
    out.push_back({"Textures/bottles_hpmask.dds", chamberMask(healthChamber)});
    out.push_back({"Textures/bottles_spmask.dds", chamberMask(staminaChamber)});
    out.push_back({"Textures/winscreen.dds", winScreen()});
}
