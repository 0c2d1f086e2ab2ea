#include "stage_rules.h"

#include <cmath>
#include <optional>
#include <vector>

#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "game/game_world.h"
#include "stage_survey.h"

namespace {

constexpr float cellSize = 20.0f;

SeaPoint start(const Player& p) {
    return {p.getPosition().x, p.getPosition().z};
}

void checkGateGuards(const GameWorld& world, const Gate& gate, const Openers& openers,
                     const FaultReport& fault) {
    const std::string which = "the gate at " + describe(gate.getPosition().x, gate.getPosition().z);
    int ships = 0;
    int bosses = 0;
    for (const auto& [id, e] : world.activeEntities()) {
        if (e->getLinkedId() != gate.getId()) {
            continue;
        }
        const int type = e->getType();
        if (type == EnemyType || type == IncinerateType) {
            ++ships;
        } else if (type == FortressType) {
            ++bosses;
        } else if (type == BuildingType || type == PotshotType) {
            fault(which + " is guarded by a " + e->getModelName() +
                  ", but towers and the cannon boss never unlock gates");
        }
    }
    const int guards = ships + bosses;
    const int locks = gate.getLockCount();
    if (!gate.isClosed()) {
        if (guards > 0) {
            fault(which + " stands open, so its guards do not matter");
        }
        return;
    }
    if (ships > 0 && guards > 1) {
        fault(which +
              " opens as soon as its first guard ship sinks, since a sinking ship "
              "takes a lock every frame: " +
              std::to_string(guards - 1) + " of its guards do not matter");
    } else if (ships == 0 && bosses > locks) {
        fault(which + " opens when " + std::to_string(locks) + " of its " + std::to_string(bosses) +
              " guards have fallen: the others do not matter");
    }
    const bool guardsOpen = ships > 0 || (bosses > 0 && bosses >= locks);
    const bool keyOpens = gate.getNeedsKey() && openers.key;
    const bool ramOpens = !gate.getRamProof() && openers.ram;
    if (!guardsOpen && !keyOpens && !ramOpens) {
        fault(which + " never opens: its guards cannot take all " + std::to_string(locks) +
              " locks, and no key or ram from this stage or an earlier one opens it");
    }
}

}  // namespace

void checkWays(const GameWorld& world, const std::set<int>& carried, const FaultReport& fault) {
    const SeaRect area = islandsArea(world, 3 * cellSize);
    if (area.minX >= area.maxX) {
        fault("no islands wall the stage");
        return;
    }
    const float radius = world.player1()->getBounds().radius;
    // Any way a ship's centre can take passes through cells whose centres
    // lie at most half a cell's diagonal from it.
    GridPlan plan;
    plan.cellSize = cellSize;
    plan.clearance = radius - cellSize * std::sqrt(2.0f) / 2;
    plan.exitReach = radius;
    const std::vector<SeaPoint> starts = {start(*world.player1()), start(*world.player2())};

    plan.barred = [](const Gate& g) { return g.isClosed(); };
    const SeaGrid closed = stageGrid(world, area, plan);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::optional<SeaGrid::Cell> cell = closed.cellAt(starts[i]);
        if (!cell || closed.isBorder(*cell)) {
            fault("player " + std::to_string(i + 1) + " starts outside the islands");
        } else if (closed.isBlocked(*cell)) {
            fault("player " + std::to_string(i + 1) + " starts on land or in a gate");
        }
    }
    bool ownClosedGate = false;
    for (const StaticEntity* g : activeOfType(world, GateType)) {
        ownClosedGate = ownClosedGate ||
                        (carried.count(g->getId()) == 0 && static_cast<const Gate&>(*g).isClosed());
    }
    if (ownClosedGate && closed.search(starts).goal) {
        fault("a ship can reach the exit from the start without passing a closed gate");
    }
    plan.barred = [&carried](const Gate& g) {
        return carried.count(g.getId()) != 0 && g.isClosed();
    };
    const SeaGrid::Reach open = stageGrid(world, area, plan).search(starts);
    if (!open.goal) {
        fault("no way leads from the start to the exit, even with every gate open");
    }
    if (open.border) {
        fault(
            "the islands leave a gap: from the start a ship reaches the open sea around "
            "the stage");
    }
}

void checkGuards(const GameWorld& world, const std::set<int>& carried, const Openers& openers,
                 const FaultReport& fault) {
    for (StaticEntity* entity : activeOfType(world, GateType)) {
        if (carried.count(entity->getId()) == 0) {
            checkGateGuards(world, static_cast<const Gate&>(*entity), openers, fault);
        }
    }
}

// The collision pass shoves ships and crates off the land; the rest sit in it.
void checkAfloat(const GameWorld& world, const FaultReport& fault) {
    const std::vector<StaticEntity*> islands = activeOfType(world, ObstacleType);
    for (const auto& [id, e] : world.activeEntities()) {
        const int type = e->getType();
        if (type == ObstacleType || type == SceneryType || type == GateType ||
            type == TransitionType || type == BuildingType || type == PlayerType) {
            continue;
        }
        const Vector3& at = e->getPosition();
        for (const StaticEntity* island : islands) {
            if (worldBox(*island).contains(at.x, at.z)) {
                fault("the " + e->getModelName() + " at " + describe(at.x, at.z) + " lies on land");
                break;
            }
        }
    }
}
