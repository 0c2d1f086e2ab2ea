#include "game/hud_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "entities/boss_buildings.h"
#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "game/game_world.h"

namespace {

// What stands above the water, for what may lie under the HUD: roughly the
// height of a gate, a tower or a ship's hull.
constexpr float standingHeight = 30.0f;
// A guard's marker floats this far over it, beyond its masts.
constexpr float markerHeightPerRadius = 1.5f;
constexpr float markerHeight = 25.0f;
// An exit this close to the screen's edge is marked at the edge.
constexpr float edgeMargin = 40.0f;

// A marker keeps this far inside the screen's edge.
constexpr float markerInset = 20.0f;

// Points round an outline.
constexpr int outlineSteps = 12;
using Outline = std::array<ScreenPoint, outlineSteps>;

// Separating axes: the rectangle's two and each edge's normal of the convex
// outline.
bool overlaps(const Outline& outline, const ScreenRect& rect) {
    const ScreenPoint corners[4] = {{rect.left, rect.top},
                                    {rect.right, rect.top},
                                    {rect.left, rect.bottom},
                                    {rect.right, rect.bottom}};
    const auto apart = [&](float ax, float ay) {
        float low = std::numeric_limits<float>::max();
        float high = -low;
        for (const ScreenPoint& p : outline) {
            low = std::min(low, p.x * ax + p.y * ay);
            high = std::max(high, p.x * ax + p.y * ay);
        }
        float rectLow = std::numeric_limits<float>::max();
        float rectHigh = -rectLow;
        for (const ScreenPoint& c : corners) {
            rectLow = std::min(rectLow, c.x * ax + c.y * ay);
            rectHigh = std::max(rectHigh, c.x * ax + c.y * ay);
        }
        return high < rectLow || rectHigh < low;
    };
    if (apart(1, 0) || apart(0, 1)) {
        return false;
    }
    for (int i = 0; i < outlineSteps; ++i) {
        const ScreenPoint& a = outline[i];
        const ScreenPoint& b = outline[(i + 1) % outlineSteps];
        if (apart(a.y - b.y, b.x - a.x)) {
            return false;
        }
    }
    return true;
}

// What one sails round: gates, islands, crates and ships.
bool liesInTheWay(int type) {
    return type == GateType || type == ObstacleType || isPickupType(type) || isShipType(type);
}

// Whether what the entity takes of the water, or its outline a standing
// height above, lies under the rectangle on the screen. Islands and ships are
// round rather than square, so the outline is the ellipse inside the
// collision box (or the circle). Nothing behind the eye lies under anything.
bool liesUnder(const StaticEntity& entity, const ScreenProjection& screen, const ScreenRect& rect) {
    const EntityBounds b = entity.getBounds();
    Vector3 centre = entity.getPosition();
    float radiusX = b.radius;
    float radiusZ = b.radius;
    if (b.boxMin != b.boxMax) {
        centre += (b.boxMin + b.boxMax) * 0.5f;
        radiusX = (b.boxMax.x - b.boxMin.x) / 2;
        radiusZ = (b.boxMax.z - b.boxMin.z) / 2;
    }
    for (float y : {0.0f, standingHeight}) {
        Outline outline;
        for (int step = 0; step < outlineSteps; ++step) {
            const float a =
                static_cast<float>(step) * 2.0f * std::numbers::pi_v<float> / outlineSteps;
            const std::optional<ScreenPoint> p = screen.project(
                {centre.x + radiusX * std::cos(a), y, centre.z + radiusZ * std::sin(a)});
            if (!p) {
                return false;
            }
            outline[step] = *p;
        }
        if (overlaps(outline, rect)) {
            return true;
        }
    }
    return false;
}

bool isInView(const StaticEntity& entity, const ScreenProjection& screen) {
    return liesUnder(entity, screen, {0, 0, screen.width(), screen.height()});
}

bool afloat(const StaticEntity& e) {
    if (isShipType(e.getType())) {
        return static_cast<const DynamicEntity&>(e).getHealth() > 0.0f;
    }
    // The fortresses unlock the gates they guard when they fall; towers never do.
    return e.getType() == FortressType && static_cast<const Building&>(e).getHealth() > 0.0f;
}

// The stage's exit; without one, the treasure chest, or the boss that leaves it.
std::optional<Vector3> exitOf(const GameWorld& world) {
    std::optional<Vector3> chest;
    std::optional<Vector3> boss;
    for (const auto& [id, e] : world.activeEntities()) {
        const Vector3& at = e->getPosition();
        if (e->getType() == TransitionType) {
            const EntityBounds b = e->getBounds();
            return at + (b.boxMin + b.boxMax) * 0.5f;
        }
        if (e->getType() == TreasureChestPickupType && !chest) {
            chest = at;
        }
        if (dynamic_cast<const Overboard*>(e) != nullptr && !boss) {
            boss = at;
        }
    }
    return chest ? chest : boss;
}

}  // namespace

HudScene hudSceneOf(const GameWorld& world, const ScreenProjection& screen,
                    const ScreenRect (&areas)[2]) {
    HudScene scene;
    for (const auto& [id, e] : world.activeEntities()) {
        if (!liesInTheWay(e->getType()) || (scene.covered[0] && scene.covered[1])) {
            continue;
        }
        for (int half = 0; half < 2; ++half) {
            scene.covered[half] = scene.covered[half] || liesUnder(*e, screen, areas[half]);
        }
    }
    if (const std::optional<Vector3> exit = exitOf(world)) {
        scene.hasExit = true;
        const std::optional<ScreenPoint> p = screen.project(*exit);
        scene.exitOnScreen = p && p->x > edgeMargin && p->x < screen.width() - edgeMargin &&
                             p->y > edgeMargin && p->y < screen.height() - edgeMargin;
        if (scene.exitOnScreen) {
            scene.exit = *p;
        }
        scene.exitBearing = screen.bearing(*exit);
    }
    for (const auto& [id, e] : world.activeEntities()) {
        if (scene.guardCount == HudScene::maxGuards || !afloat(*e)) {
            continue;
        }
        const StaticEntity* gate = world.findEntity(e->getLinkedId());
        if (gate == nullptr || gate->getType() != GateType ||
            !static_cast<const Gate&>(*gate).isClosed()) {
            continue;
        }
        const float over = markerHeightPerRadius * e->getBounds().radius + markerHeight;
        // A guard at the screen's edge keeps its marker in view.
        if (const std::optional<ScreenPoint> p =
                screen.project(e->getPosition() + Vector3{0, over, 0});
            p && isInView(*e, screen)) {
            scene.guards[scene.guardCount++] = {
                std::clamp(p->x, markerInset, screen.width() - markerInset),
                std::clamp(p->y, markerInset, screen.height() - markerInset)};
        }
    }
    return scene;
}
