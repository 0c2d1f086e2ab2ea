#include "ui/hud_marks.h"

#include <algorithm>
#include <cmath>

#include "game/hud_scene.h"
#include "platform/d3d9/device.h"

namespace {

// Vertices: two pennants and their outlines (4 x 9), the arrow and its
// outline (2 x 9), and each guard's marker and outline (2 x 3).
constexpr int pennantVertices = 4 * 9;
constexpr int arrowVertices = 2 * 9;
constexpr int markerVertices = 2 * 3;
constexpr int capacity = pennantVertices + arrowVertices + HudScene::maxGuards * markerVertices;

// Player 1's pennant: its hoist at the screen's edge, its fly pointing in.
constexpr float pennantTop = 346.0f;
constexpr float pennantBottom = 366.0f;
constexpr float pennantHoist = 18.0f;
constexpr float pennantFly = 196.0f;
constexpr float pennantTaper = 40.0f;
constexpr std::uint32_t arrowColour = 0xFFE6CA32;  // the HUD's gold
constexpr std::uint32_t markerColour = 0xFFE8412C;
constexpr std::uint32_t outlineColour = 0xD0181410;
// The arrow's tip keeps this far inside the screen's edge, and this far from
// a HUD half.
constexpr float arrowInset = 28.0f;
constexpr float arrowClearance = 56.0f;
// Over an exit in view, the tip floats this far above it.
constexpr float arrowHover = 30.0f;

std::uint32_t withAlpha(std::uint32_t argb, float alpha) {
    return (argb & 0x00FFFFFF) |
           (static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24);
}

// Appends triangles to the vertices; untextured.
class TriangleWriter {
  public:
    explicit TriangleWriter(ScreenVertex* vertices) : vertices_(vertices) {}
    void triangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, std::uint32_t colour) {
        for (const ScreenPoint& p : {a, b, c}) {
            vertices_[count_++] = {p.x, p.y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
        }
    }
    void rect(const ScreenRect& r, std::uint32_t colour) {
        triangle({r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, colour);
        triangle({r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}, colour);
    }
    int count() const { return count_; }

  private:
    ScreenVertex* vertices_;
    int count_ = 0;
};

// An arrow whose tip is at `tip`, pointing along the unit vector d.
void arrow(TriangleWriter& out, ScreenPoint tip, ScreenPoint d, float length, float headLength,
           float headHalf, float shaftHalf, std::uint32_t colour) {
    const ScreenPoint n{-d.y, d.x};
    const auto at = [&](float along, float across) {
        return ScreenPoint{tip.x - d.x * along + n.x * across, tip.y - d.y * along + n.y * across};
    };
    out.triangle(tip, at(headLength, headHalf), at(headLength, -headHalf), colour);
    out.triangle(at(headLength, shaftHalf), at(length, shaftHalf), at(headLength, -shaftHalf),
                 colour);
    out.triangle(at(headLength, -shaftHalf), at(length, shaftHalf), at(length, -shaftHalf), colour);
}

bool near(ScreenPoint p, const ScreenRect& r, float by) {
    return p.x > r.left - by && p.x < r.right + by && p.y > r.top - by && p.y < r.bottom + by;
}

// Where the arrow's tip goes for an exit off the screen: where the way to it
// from the centre meets the screen's edge, moved along that edge clear of the
// HUD's halves.
ScreenPoint edgeTip(ScreenPoint d, const ScreenRect (&halves)[2], float width, float height) {
    const float cx = width / 2;
    const float cy = height / 2;
    const float tx = d.x != 0.0f ? (cx - arrowInset) / std::fabs(d.x) : 1e9f;
    const float ty = d.y != 0.0f ? (cy - arrowInset) / std::fabs(d.y) : 1e9f;
    const float t = std::min(tx, ty);
    ScreenPoint tip{cx + d.x * t, cy + d.y * t};
    for (const ScreenRect& half : halves) {
        if (!near(tip, half, arrowClearance)) {
            continue;
        }
        if (tx < ty) {
            // On a side edge: below the half.
            tip.y = half.bottom + arrowClearance;
        } else {
            // On the top or bottom edge: between the halves.
            tip.x = std::clamp(tip.x, halves[0].right + arrowClearance,
                               halves[1].left - arrowClearance);
        }
    }
    return tip;
}

}  // namespace

HudMarks::HudMarks(Device& device) {
    device.createVertexBuffer(capacity * sizeof(ScreenVertex), usageWriteOnly, ScreenVertexFormat,
                              Pool::Default, buffer_);
}

HudMarks::~HudMarks() = default;

void HudMarks::drawPennants(Device& device, float screenWidth, const float (&strength)[2]) {
    void* data = nullptr;
    if (!buffer_ || buffer_->lock(0, pennantVertices * sizeof(ScreenVertex), &data) != deviceOk) {
        return;
    }
    TriangleWriter out(static_cast<ScreenVertex*>(data));
    for (int half = 0; half < 2; ++half) {
        // Player 2's is player 1's mirrored.
        const auto x = [&](float left) { return half == 0 ? left : screenWidth - left; };
        const float middle = (pennantTop + pennantBottom) / 2;
        const ScreenPoint tip{x(pennantFly), middle};
        arrow(out, {x(pennantFly + 3), middle}, {half == 0 ? 1.0f : -1.0f, 0.0f},
              pennantFly - pennantHoist + 3, pennantTaper + 3, (pennantBottom - pennantTop) / 2 + 2,
              (pennantBottom - pennantTop) / 2 + 2,
              withAlpha(outlineColour, 0xD0 * strength[half]));
        arrow(out, tip, {half == 0 ? 1.0f : -1.0f, 0.0f}, pennantFly - pennantHoist, pennantTaper,
              (pennantBottom - pennantTop) / 2, (pennantBottom - pennantTop) / 2,
              withAlpha(shipColours[half], 0xFF * strength[half]));
    }
    buffer_->unlock();
    device.setTexture(0, nullptr);
    device.setFVF(ScreenVertexFormat);
    device.setStreamSource(0, buffer_.get(), 0, ScreenVertexStride);
    device.drawPrimitive(PrimitiveType::TriangleList, 0, out.count() / 3);
}

void HudMarks::drawWayMarks(Device& device, const HudScene& scene, const ScreenRect (&halves)[2],
                            float width, float height) {
    if (!buffer_ || (!scene.hasExit && scene.guardCount == 0)) {
        return;
    }
    void* data = nullptr;
    const std::uint32_t offset = pennantVertices * sizeof(ScreenVertex);
    if (buffer_->lock(offset, 0, &data) != deviceOk) {
        return;
    }
    TriangleWriter out(static_cast<ScreenVertex*>(data));
    if (scene.hasExit) {
        ScreenPoint d{0.0f, 1.0f};
        ScreenPoint tip{scene.exit.x, scene.exit.y - arrowHover};
        if (!scene.exitOnScreen) {
            d = scene.exitBearing;
            tip = edgeTip(d, halves, width, height);
        }
        arrow(out, {tip.x + d.x * 4, tip.y + d.y * 4}, d, 54, 28, 21, 9, outlineColour);
        arrow(out, tip, d, 48, 24, 16, 6, arrowColour);
    }
    for (int i = 0; i < scene.guardCount; ++i) {
        const ScreenPoint p = scene.guards[i];
        out.triangle({p.x, p.y + 3}, {p.x - 13, p.y - 19}, {p.x + 13, p.y - 19}, outlineColour);
        out.triangle(p, {p.x - 9, p.y - 16}, {p.x + 9, p.y - 16}, markerColour);
    }
    buffer_->unlock();
    device.setTexture(0, nullptr);
    device.setFVF(ScreenVertexFormat);
    device.setStreamSource(0, buffer_.get(), 0, ScreenVertexStride);
    device.drawPrimitive(PrimitiveType::TriangleList, pennantVertices, out.count() / 3);
}
