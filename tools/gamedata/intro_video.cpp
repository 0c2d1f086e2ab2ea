#include "intro_video.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "avi_writer.h"
#include "bitmap_font.h"
#include "intro_fanfare.h"
#include "random.h"
#include "sea_picture.h"

// Every frame is drawn from scratch, so the strokes here are made to be cheap:
// the shapes that cost most are drawn once and laid over the frames.
namespace {

constexpr float horizon = introHeight * 2 / 5.0f;
constexpr float largestShip = 130.0f;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0 before `from`, 1 after `from + length`, eased between.
float rise(double seconds, double from, double length) {
    return smooth(static_cast<float>((seconds - from) / length));
}

std::uint8_t byteOf(float unit) {
    return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(unit, 0.0f, 1.0f)));
}

// A level streak of foam, thinning out toward its ends.
void streak(Image& frame, float x, float y, float half, float alpha) {
    const int row = static_cast<int>(y);
    for (int px = static_cast<int>(x - half); px <= static_cast<int>(x + half); ++px) {
        const float along = 1.0f - std::fabs(px + 0.5f - x) / half;
        if (along > 0.0f) {
            frame.blend(px, row, {230, 240, 250, byteOf(alpha * std::sqrt(along))});
        }
    }
}

// Crests roll toward the viewer, growing as they come, so the sea moves under the ships.
void drawCrests(Image& frame, double seconds) {
    Random random(11);
    for (int i = 0; i < 70; ++i) {
        const float x = random.between(0, introWidth);
        const float phase = random.between(0, 1);
        const float depth = std::fmod(phase + static_cast<float>(seconds) * 0.09f, 1.0f);
        const float y = horizon + 14 + depth * depth * (introHeight - horizon - 14);
        const float half = 4 + 30 * depth;
        const float alpha = 0.15f + 0.45f * depth;
        streak(frame, x, y, half, alpha);
        if (depth > 0.5f) {
            streak(frame, x, y + 1, half * 0.8f, alpha * 0.6f);
        }
    }
}

struct Course {
    float startX;
    float endX;
    double enters;
    Colour sails;
};

struct ShipPlace {
    float x;
    float y;
    float length;
};

ShipPlace placeOf(const Course& course, double seconds) {
    const float t = static_cast<float>(std::clamp((seconds - course.enters) / 7.5, 0.0, 1.0));
    const float along = 1.0f - (1.0f - t) * (1.0f - t);
    const float startY = introHeight + 25;
    const float endY = horizon + 50;
    return {course.startX + (course.endX - course.startX) * along, startY + (endY - startY) * along,
            largestShip - 70 * along};
}

// The wake opens behind the stern: faint foam inside, bright along its edges.
void drawWake(Image& frame, const ShipPlace& at) {
    const float l = at.length;
    const float top = at.y + l * 0.4f;
    const float bottom = at.y + l * 1.7f;
    for (int row = static_cast<int>(top); row <= static_cast<int>(bottom); ++row) {
        const float t = (row - top) / (bottom - top);
        const float half = l * (0.1f + 0.4f * t);
        const float fade = 1.0f - t;
        for (int px = static_cast<int>(at.x - half - 1); px <= static_cast<int>(at.x + half + 1);
             ++px) {
            const float edge = std::fabs(px + 0.5f - at.x) / half;
            const float inside = std::clamp((1.0f - edge) * half + 0.5f, 0.0f, 1.0f);
            const float brightness = 0.3f + 0.6f * smooth((edge - 0.75f) / 0.25f);
            frame.blend(px, row, {235, 245, 255, byteOf(brightness * fade * inside)});
        }
    }
}

// A ship drawn once at its largest, to be scaled down frame by frame.
Image shipSprite(Colour sails) {
    Image sprite(static_cast<int>(largestShip * 0.5f), static_cast<int>(largestShip * 1.2f));
    drawShipFromAbove(sprite, sprite.width() / 2.0f, sprite.height() / 2.0f, largestShip, sails);
    return sprite;
}

// Bilinear on premultiplied colour, so the transparent border adds no dark fringe.
Colour sample(const Image& image, float x, float y) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    float sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = x0 + dx;
            const int sy = y0 + dy;
            if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height()) {
                continue;
            }
            const float weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const Colour c = image.at(sx, sy);
            const float a = c.a / 255.0f * weight;
            sum[0] += c.r * a;
            sum[1] += c.g * a;
            sum[2] += c.b * a;
            sum[3] += a;
        }
    }
    if (sum[3] <= 0.0f) {
        return {0, 0, 0, 0};
    }
    return {static_cast<std::uint8_t>(std::lround(sum[0] / sum[3])),
            static_cast<std::uint8_t>(std::lround(sum[1] / sum[3])),
            static_cast<std::uint8_t>(std::lround(sum[2] / sum[3])), byteOf(sum[3])};
}

// The sprite centred on (cx, cy); at a scale of 1 on whole pixels it is copied exactly.
void drawScaled(Image& frame, const Image& sprite, float cx, float cy, float scale,
                float opacity = 1.0f) {
    const float halfWidth = sprite.width() * scale / 2;
    const float halfHeight = sprite.height() * scale / 2;
    for (int y = static_cast<int>(cy - halfHeight); y <= static_cast<int>(cy + halfHeight); ++y) {
        for (int x = static_cast<int>(cx - halfWidth); x <= static_cast<int>(cx + halfWidth); ++x) {
            const Colour c = sample(sprite, (x + 0.5f - cx + halfWidth) / scale - 0.5f,
                                    (y + 0.5f - cy + halfHeight) / scale - 0.5f);
            if (c.a != 0) {
                frame.blend(x, y, c, opacity);
            }
        }
    }
}

void drawShip(Image& frame, const Course& course, const Image& sprite, double seconds) {
    const ShipPlace at = placeOf(course, seconds);
    drawWake(frame, at);
    const float bob = 1.5f * std::sin(static_cast<float>(seconds) * 3.0f + course.startX);
    drawScaled(frame, sprite, at.x, at.y + bob, at.length / largestShip);
}

// Both ships fire a broadside as the tune comes home: smoke swells and thins.
void drawBroadside(Image& frame, const Course& course, double seconds) {
    const double fired = 3 * introBarSeconds();
    const float age = static_cast<float>(seconds - fired);
    if (age < 0.0f || age > 2.5f) {
        return;
    }
    const ShipPlace at = placeOf(course, seconds);
    const float grow = 1.0f - std::exp(-age * 3.0f);
    const auto alpha = static_cast<std::uint8_t>(200 * std::exp(-age * 1.2f));
    for (int side : {-1, 1}) {
        for (int puff = 0; puff < 3; ++puff) {
            const float y = at.y + at.length * (puff - 1) * 0.22f;
            const float x = at.x + side * at.length * (0.3f + 0.35f * grow);
            const float r = at.length * (0.06f + 0.16f * grow);
            frame.fillEllipse(x, y - 6 * age, r, r * 0.8f, {235, 235, 230, alpha});
        }
    }
}

const TextStyle titleStyle{11.0f, {255, 205, 70, 255}, {80, 25, 5, 255}, 4.0f};
const TextStyle subtitleStyle{2.5f, {245, 240, 225, 255}, {20, 30, 50, 255}, 2.0f};
constexpr float titleY = 92;
constexpr float subtitleY = 150;

// Text drawn once on a clear picture just its size, even in both directions
// so that it lands on whole pixels when centred on the frame.
Image textSprite(const std::string& text, const TextStyle& style) {
    const float margin = style.outlineWidth + 2.0f;
    auto even = [](float size) { return 2 * static_cast<int>(std::ceil(size / 2)); };
    Image sprite(even(textWidth(text, style.pixel) + 2 * margin),
                 even(textHeight(style.pixel) + 2 * margin));
    drawTextCentred(sprite, sprite.width() / 2.0f, sprite.height() / 2.0f, text, style);
    return sprite;
}

// The title drops into place from larger as it fades in; the line under it
// only fades in.
void drawTitle(Image& frame, double seconds) {
    static const Image title = textSprite("KEELAR", titleStyle);
    static const Image subtitle = textSprite("NAVAL ACTION FOR TWO CAPTAINS", subtitleStyle);
    // It lands on the high note, half way through the second bar.
    const float appear = rise(seconds, 1.5 * introBarSeconds() - 0.7, 0.7);
    if (appear > 0.0f) {
        const float left = 1.0f - appear;
        drawScaled(frame, title, introWidth / 2.0f, titleY - 24 * left, 1.0f + 0.45f * left,
                   appear);
    }
    const float subtitleAppear = rise(seconds, 2 * introBarSeconds(), 0.6);
    if (subtitleAppear > 0.0f) {
        drawScaled(frame, subtitle, introWidth / 2.0f, subtitleY, 1.0f, subtitleAppear);
    }
}

// From black at the start and back to black at the end.
void fade(Image& frame, double seconds) {
    const float light = rise(seconds, 0.0, 0.6) * (1.0f - rise(seconds, introSeconds - 0.8, 0.7));
    if (light >= 1.0f) {
        return;
    }
    for (int y = 0; y < introHeight; ++y) {
        for (int x = 0; x < introWidth; ++x) {
            const Colour c = frame.at(x, y);
            auto dim = [light](std::uint8_t v) {
                return static_cast<std::uint8_t>(std::lround(v * light));
            };
            frame.set(x, y, {dim(c.r), dim(c.g), dim(c.b), c.a});
        }
    }
}

Image introFrame(double seconds) {
    static const Image sea = seaPicture(introWidth, introHeight, 7);
    static const Course red{170, 232, 0.0, {200, 40, 30, 255}};
    static const Course blue{360, 290, 0.4, {40, 70, 200, 255}};
    static const Image redShip = shipSprite(red.sails);
    static const Image blueShip = shipSprite(blue.sails);
    Image frame = sea;
    drawCrests(frame, seconds);
    drawShip(frame, red, redShip, seconds);
    drawShip(frame, blue, blueShip, seconds);
    for (const Course* course : {&red, &blue}) {
        drawBroadside(frame, *course, seconds);
    }
    drawTitle(frame, seconds);
    fade(frame, seconds);
    return frame;
}

}  // namespace

bool encodeIntroVideo(std::vector<std::uint8_t>& out, std::string& error) {
    AviWriter writer(introWidth, introHeight, introFramesPerSecond,
                     introFanfare(introSeconds, 48000, 2));
    const int frames = static_cast<int>(std::lround(introSeconds * introFramesPerSecond));
    for (int i = 0; i < frames; ++i) {
        if (!writer.addFrame(introFrame(double(i) / introFramesPerSecond).rgba().data())) {
            error = writer.error();
            return false;
        }
    }
    if (!writer.finish(out)) {
        error = writer.error();
        return false;
    }
    return true;
}
