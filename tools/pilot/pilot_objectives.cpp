#include <limits>

#include "entities/gate.h"
#include "entities/player.h"
#include "game/game_world.h"
#include "pilot.h"
#include "pilot_measures.h"
#include "stage_survey.h"

// How the pilot reads the stage: what bars the way to the exit and what
// opens it.

using namespace pilot;

namespace {

SeaPoint centreOf(const SeaRect& r) {
    return {(r.minX + r.maxX) / 2, (r.minZ + r.maxZ) / 2};
}

}  // namespace

SeaPoint Pilot::lead() const {
    const Player* first = world_.player1();
    return pointOf(first->isInactive() ? *world_.player2() : *first);
}

const StaticEntity* Pilot::nearest(int type, SeaPoint from, float within) const {
    const StaticEntity* best = nullptr;
    float bestDistance = within;
    for (const StaticEntity* e : activeOfType(world_, type)) {
        const float d = distance(from, pointOf(*e));
        if (d < bestDistance && navigator_.route(from, pointOf(*e), pickupReach).found) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void Pilot::resurvey() {
    std::set<int> gates;
    for (const StaticEntity* g : activeOfType(world_, GateType)) {
        gates.insert(g->getId());
    }
    if (world_.stageName() != stage_) {
        stage_ = world_.stageName();
        carriedGates_.clear();
        for (int id : gates) {
            if (gateIds_.count(id) != 0) {
                carriedGates_.insert(id);
            }
        }
    }
    gateIds_ = gates;
    navigator_.survey(world_, carriedGates_);
    routesStale_[0] = routesStale_[1] = true;
    objective_ = chooseObjective();
    const Player* ships[2] = {world_.player1(), world_.player2()};
    for (int which = 0; which < 2; ++which) {
        detours_[which].reset();
        if (!ships[which]->isInactive() && ships[which]->getHealth() < lowHealth) {
            // Only a crate the leash lets it reach: one further from the other
            // ship, sailing its own way, holds both where they are for good.
            const Player& other = *ships[1 - which];
            const StaticEntity* h = nearest(HealthPickupType, pointOf(*ships[which]), 500.0f);
            if (h != nullptr &&
                (other.isInactive() || distance(pointOf(other), pointOf(*h)) < leashReach)) {
                detours_[which] = pointOf(*h);
            }
        }
    }
}

Pilot::Objective Pilot::toReach(SeaPoint point, float reach, int depth) {
    const SeaPoint lead = this->lead();
    if (!navigator_.route(lead, point, reach).found && depth < 3) {
        if (const Gate* gate = navigator_.barringGate(lead, point, reach)) {
            return toOpen(*gate, depth + 1);
        }
    }
    Objective o;
    o.at = point;
    return o;
}

Pilot::Objective Pilot::toOpen(const Gate& gate, int depth) {
    Objective o;
    o.at = pointOf(gate);
    const SeaPoint lead = this->lead();
    const StaticEntity* guard = nullptr;
    for (const auto& [id, e] : world_.activeEntities()) {
        if (e->getLinkedId() == gate.getId() && isFighter(e->getType()) && healthOf(*e) > 0.0f &&
            (guard == nullptr || distance(lead, pointOf(*e)) < distance(lead, pointOf(*guard)))) {
            guard = e;
        }
    }
    if (guard != nullptr) {
        o.aim = Aim::Attack;
        o.targetId = guard->getId();
        intent_ = "sinking the guard of the gate at " + std::to_string(int(o.at.x)) + ", " +
                  std::to_string(int(o.at.z));
        return o;
    }
    const Player* players[2] = {world_.player1(), world_.player2()};
    for (int which = 0; which < 2; ++which) {
        if (gate.getNeedsKey() && players[which]->getHasKey()) {
            o.aim = Aim::Unlock;
            o.actor = which;
            intent_ = "opening a gate with the key";
            return o;
        }
        if (!gate.getRamProof() && players[which]->getHasRam()) {
            o.aim = Aim::Ram;
            o.actor = which;
            intent_ = "ramming a gate";
            return o;
        }
    }
    const int wanted = gate.getNeedsKey() ? KeyPickupType : RamPickupType;
    const auto pickups = activeOfType(world_, wanted);
    if (!pickups.empty()) {
        intent_ = gate.getNeedsKey() ? "fetching the key" : "fetching the ram";
        return toReach(pointOf(*pickups.front()), pickupReach, depth);
    }
    intent_ = "stuck before a gate nothing opens";
    return o;
}

Pilot::Objective Pilot::chooseObjective() {
    const SeaPoint lead = this->lead();
    Objective o;
    if (const StaticEntity* chest =
            nearest(TreasureChestPickupType, lead, std::numeric_limits<float>::max())) {
        o.at = pointOf(*chest);
        intent_ = "collecting the treasure chest";
        return o;
    }
    const std::vector<StaticEntity*> exits = activeOfType(world_, TransitionType);
    SeaPoint goal{};
    if (!exits.empty()) {
        goal = centreOf(worldBox(*exits.front()));
    } else {
        for (const StaticEntity* boss : activeOfType(world_, FortressType)) {
            if (dynamic_cast<const Overboard*>(boss) != nullptr && healthOf(*boss) > 0.0f) {
                goal = pointOf(*boss);
                o.aim = Aim::Attack;
                o.targetId = boss->getId();
            }
        }
        if (o.targetId == 0) {
            intent_ = "waiting: no exit and no boss";
            return o;
        }
    }
    o.at = goal;
    const float reach =
        o.aim == Aim::Attack ? circlingRadius(*world_.findEntity(o.targetId)) : pickupReach;
    if (const Gate* gate = navigator_.barringGate(lead, goal, reach)) {
        return toOpen(*gate, 0);
    }
    intent_ = o.aim == Aim::Attack ? "fighting the boss" : "sailing for the exit";
    return o;
}
