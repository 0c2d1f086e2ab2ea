#include "stage_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "entities/boss_buildings.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "game/game_world.h"

std::string describe(float x, float z) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", std::round(x), std::round(z));
    return text;
}

std::string describe(const SeaRect& r) {
    return describe(r.minX, r.minZ) + " to " + describe(r.maxX, r.maxZ);
}

SeaRect worldBox(const StaticEntity& entity) {
    const EntityBounds b = entity.getBounds();
    const Vector3& at = entity.getPosition();
    return {at.x + b.boxMin.x, at.z + b.boxMin.z, at.x + b.boxMax.x, at.z + b.boxMax.z};
}

std::vector<StaticEntity*> activeOfType(const GameWorld& world, int type) {
    std::vector<StaticEntity*> found;
    for (const auto& [id, entity] : world.activeEntities()) {
        if (entity->getType() == type) {
            found.push_back(entity);
        }
    }
    return found;
}

SeaRect islandsArea(const GameWorld& world, float margin) {
    constexpr float far = std::numeric_limits<float>::max();
    SeaRect area{far, far, -far, -far};
    for (const StaticEntity* island : activeOfType(world, ObstacleType)) {
        const SeaRect box = worldBox(*island);
        area = {std::min(area.minX, box.minX), std::min(area.minZ, box.minZ),
                std::max(area.maxX, box.maxX), std::max(area.maxZ, box.maxZ)};
    }
    if (area.minX > area.maxX) {
        return {};
    }
    return area.grown(margin);
}

SeaGrid stageGrid(const GameWorld& world, const SeaRect& area, const GridPlan& plan) {
    SeaGrid grid(area, plan.cellSize);
    for (const StaticEntity* island : activeOfType(world, ObstacleType)) {
        grid.block(worldBox(*island), plan.clearance);
    }
    for (StaticEntity* entity : activeOfType(world, GateType)) {
        const auto& gate = static_cast<const Gate&>(*entity);
        const Vector3& at = gate.getPosition();
        grid.block(plan.barred(gate) ? worldBox(gate) : SeaRect{at.x, at.z, at.x, at.z},
                   plan.clearance);
    }
    if (plan.exitReach < 0) {
        return grid;
    }
    const std::vector<StaticEntity*> exits = activeOfType(world, TransitionType);
    for (const StaticEntity* exit : exits) {
        grid.markGoal(worldBox(*exit), plan.exitReach);
    }
    if (exits.empty()) {
        // The boss leaves the chest where it sinks: fighting it is the way on.
        for (const StaticEntity* boss : activeOfType(world, FortressType)) {
            if (dynamic_cast<const Overboard*>(boss) != nullptr) {
                const Vector3& at = boss->getPosition();
                grid.markGoal({at.x, at.z, at.x, at.z}, boss->getBounds().radius + plan.exitReach);
            }
        }
    }
    return grid;
}
