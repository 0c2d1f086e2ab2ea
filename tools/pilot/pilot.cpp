#include "pilot.h"

#include <algorithm>
#include <cmath>

#include "entities/player.h"
#include "entities/weapon.h"
#include "game/game_world.h"
#include "pilot_measures.h"

using namespace pilot;

namespace {

// The angle between a direction on the sea and the way to a point.
float offBearing(const Vector3& direction, SeaPoint from, SeaPoint to) {
    const float a = std::atan2(direction.x, direction.z);
    const float b = std::atan2(to.x - from.x, to.z - from.z);
    return std::fabs(wrapAngle(a - b));
}

// How far off a circle of this radius and distance a shot may go and still hit.
float hitAngle(float radius, float range) {
    return std::atan2(radius + 3.0f, std::max(range, 1.0f));
}

}  // namespace

std::vector<StaticEntity*> Pilot::hostiles() const {
    std::vector<StaticEntity*> found;
    for (const auto& [id, e] : world_.activeEntities()) {
        if (const int type = e->getType();
            isFighter(type) && type != PlayerType && healthOf(*e) > 0.0f) {
            found.push_back(e);
        }
    }
    return found;
}

SeaPoint Pilot::steerFor(int which, SeaPoint from, SeaPoint to, float reach) {
    Route& route = routes_[which];
    if (routesStale_[which] || distance(route.to, to) > 40.0f || route.reach != reach) {
        route = navigator_.route(from, to, reach);
        routesStale_[which] = false;
    }
    return navigator_.steer(route, from);
}

HelmOrder Pilot::attack(Player& ship, int which, const StaticEntity& target) {
    HelmOrder order;
    const SeaPoint at = pointOf(ship);
    const SeaPoint t = pointOf(target);
    const float d = distance(at, t);
    const float radius = circlingRadius(target) + 45.0f * which;
    if (d > radius + 150.0f) {
        order.steerTo = steerFor(which, at, t, radius);
        return order;
    }
    // Round the target with it on the beam, closing or opening the distance
    // towards the circle; where land or a gate lies ahead, round it the other
    // way.
    const float sx = (t.x - at.x) / d;
    const float sz = (t.z - at.z) / d;
    const float k = std::clamp((d - radius) / 80.0f, -1.0f, 1.0f);
    const auto ahead = [&](float way) {
        return SeaPoint{at.x + (way * sz + sx * k) * 60.0f, at.z + (-way * sx + sz * k) * 60.0f};
    };
    if (!navigator_.inSight(at, ahead(circling_[which]))) {
        circling_[which] = -circling_[which];
    }
    order.steerTo = ahead(circling_[which]);
    return order;
}

HelmOrder Pilot::atGate(Player& ship, int which) {
    HelmOrder order;
    const SeaPoint at = pointOf(ship);
    const SeaPoint gate = objective_.at;
    if (which == objective_.actor) {
        // Round the islands while far off, then straight at it.
        const float toGate = distance(at, gate);
        order.steerTo = toGate > gateApproach ? steerFor(which, at, gate, gateApproach) : gate;
        order.boost = objective_.aim == Aim::Ram && toGate < 140.0f;
        return order;
    }
    // The other ship waits off the gate, on its own side of it.
    const SeaPoint lead =
        pointOf(world_.player1() == &ship ? *world_.player2() : *world_.player1());
    order.steerTo = steerFor(which, at, lead, 100.0f);
    order.hold = distance(at, lead) < 120.0f;
    return order;
}

void Pilot::fireAtWill(Player& ship, const Player& other, HelmOrder& order) const {
    const SeaPoint at = pointOf(ship);
    const Quaternion banked = ship.bankedOrientation();
    const Vector3 starboard = (ship.mount(FirstStarboardMount)->getRotation() * banked).forward();
    const Vector3 port = (ship.mount(FirstPortMount)->getRotation() * banked).forward();
    const Vector3 ahead = banked.forward();
    const Weapon* special = ship.specialMount() ? ship.specialMount()->getWeapon() : nullptr;
    const SeaPoint friendAt = pointOf(other);
    const float friendDistance = distance(at, friendAt);
    auto clear = [&](const Vector3& direction, float range) {
        return other.isInactive() || friendDistance > range ||
               offBearing(direction, at, friendAt) > hitAngle(25.0f, friendDistance);
    };
    for (const StaticEntity* h : hostiles()) {
        const SeaPoint t = pointOf(*h);
        const float d = distance(at, t);
        const float radius = h->getBounds().radius;
        if (d > broadsideReach + radius) {
            continue;
        }
        const float tolerance = hitAngle(radius, d);
        if (offBearing(starboard, at, t) < tolerance && clear(starboard, d)) {
            order.starboard = true;
        }
        if (offBearing(port, at, t) < tolerance && clear(port, d)) {
            order.port = true;
        }
        if (special != nullptr && special->getAmmo() > 0 && offBearing(ahead, at, t) < tolerance &&
            clear(ahead, d)) {
            order.special = true;
        }
    }
}

HelmOrder Pilot::orderFor(Player& ship, int which) {
    HelmOrder order;
    const SeaPoint at = pointOf(ship);
    if (detours_[which]) {
        order.steerTo = steerFor(which, at, *detours_[which], pickupReach);
        return order;
    }
    switch (objective_.aim) {
        case Aim::Sail:
            order.steerTo = steerFor(which, at, objective_.at, pickupReach);
            break;
        case Aim::Attack:
            if (const StaticEntity* target = world_.findEntity(objective_.targetId)) {
                order = attack(ship, which, *target);
            } else {
                order.steerTo = steerFor(which, at, objective_.at, pickupReach);
            }
            break;
        case Aim::Ram:
        case Aim::Unlock:
            order = atGate(ship, which);
            break;
    }
    return order;
}

std::vector<int> Pilot::keys() {
    Player* ships[2] = {world_.player1(), world_.player2()};
    if (ships[0] == nullptr || ships[1] == nullptr) {
        return {};
    }
    if (frame_++ % surveyEvery == 0 || world_.stageName() != stage_ ||
        (objective_.targetId != 0 && world_.findEntity(objective_.targetId) == nullptr)) {
        resurvey();
    }
    std::vector<int> keys;
    for (int which = 0; which < 2; ++which) {
        Player& ship = *ships[which];
        if (ship.isInactive()) {
            continue;
        }
        HelmOrder order = orderFor(ship, which);
        fireAtWill(ship, *ships[1 - which], order);
        for (int k : helmKeys(ship, which, order)) {
            keys.push_back(k);
        }
    }
    return keys;
}
