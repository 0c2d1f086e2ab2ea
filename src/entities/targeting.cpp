#include "entities/targeting.h"

#include <cmath>
#include <numbers>

#include "entities/player.h"
#include "game/game_world.h"

namespace {

bool isAlive(const Player* p) {
    return p != nullptr && !p->isInactive() && p->getHealth() > 0.0f;
}

}  // namespace

void findPlayerTarget(GameWorld& world, TargetSearch form, const Vector3& position, float rangeSq,
                      int& targetId) {
    float best = -1.0f;
    Player* p1 = world.player1();
    if (p1 != nullptr) {
        const float d1 = squaredDistance(position, p1->getPosition());
        const bool chosen = rangeSq > d1 && isAlive(p1);
        if (chosen) {
            targetId = p1->getId();
        }
        if (form == TargetSearch::FormB || chosen) {
            best = d1;
        } else {
            best = rangeSq + 1.0f;
        }
    }
    Player* p2 = world.player2();
    if (isAlive(p2)) {
        const float limit = std::min(rangeSq, best);
        if (limit > squaredDistance(position, p2->getPosition())) {
            targetId = p2->getId();
        }
    }
}

StaticEntity* keepTarget(GameWorld& world, const Vector3& from, float rangeSq, int& targetId) {
    StaticEntity* target = world.findEntity(targetId);
    if (target == nullptr || rangeSq < squaredDistance(from, target->getPosition())) {
        targetId = 0;
        return nullptr;
    }
    return target;
}

Quaternion rotationBetween(Vector3 a, Vector3 b) {
    if (a.length() == 0.0f || b.length() == 0.0f) {
        return Quaternion::IDENTITY;
    }
    a.normalise();
    b.normalise();
    float d = dot(a, b);
    const Vector3 c = cross(a, b);
    if (d < -1.0f) {
        d = -1.0f;
    } else if (d >= 1.0f) {
        return Quaternion::IDENTITY;
    }
    const float s = std::sqrt((d + 1.0f) * 2.0f);
    if (s < 1e-6f) {
        return Quaternion(Vector3::UNIT_Y, std::numbers::pi_v<float>);
    }
    return Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f);
}

bool directionBetween(const Vector3& from, const Vector3& to, Vector3& out) {
    Vector3 d = to - from;
    if (d.length() == 0.0f) {
        return false;
    }
    d.normalise();
    out = d;
    return true;
}
