#include "entities/ship.h"

#include <cmath>

#include "entities/kill_rules.h"
#include "entities/targeting.h"
#include "game/game_world.h"
#include "game/tuning.h"

Ship::Ship(GameWorld* world) : DynamicEntity(world) {
    Ship::reset();
}

void Ship::reset() {
    mounts.clear();
    rudder = 0.0f;
    lastAttackerId = 0;
    DynamicEntity::reset();
}

void Ship::addMount(const Vector3& offset, const Quaternion& rotation,
                    std::unique_ptr<Weapon> weapon) {
    mounts.push_back(std::make_unique<WeaponMount>(offset, rotation, std::move(weapon)));
}

Quaternion Ship::bankedOrientation() const {
    const Quaternion& q = orientation;
    float roll = angleBetween(Vector3::UNIT_Y, q.up());
    if (q.right().y > 0.0f) {
        roll = -roll;
    }
    float diff = rudder - roll;
    if (std::fabs(diff) < 0.001f) {
        diff = 0.0f;
    }
    return Quaternion(q.forward(), diff) * q;
}

bool Ship::founder(float dt) {
    if (health > 0.0f) {
        return false;
    }
    unlockGuardedGate(*world, linkedId);
    if (position.y > tuning::sunkDepth) {
        position.y -= dt * tuning::sinkSpeed;
        velocity = Vector3::ZERO;
        world->effects().shipFoundering(position);
        return false;
    }
    deactivate();
    creditKill(*world, lastAttackerId);
    return true;
}

void Ship::update(float dt) {
    founder(dt);
    sail(dt);
}

void Ship::sail(float dt) {
    velocity *= tuning::speedDamping;
    rudder *= tuning::rudderDamping;
    const float speed = velocity.length();
    const float yaw = -rudder * (speed / maxSpeed) * turnRate;
    orientation = Quaternion(Vector3::UNIT_Y, yaw) * bankedOrientation();
    // Rounding shortens the product a little every frame, and a short one tilts
    // the bow. Kept unit, the bow still wanders by the rounding, so the thrust
    // lifts no ship either: afloat it stays on the surface, and only founder()
    // takes it down.
    orientation.normalise();
    velocity.y = 0.0f;
    DynamicEntity::update(dt);
    world->effects().shipSailing(position - orientation.forward() * radius, velocity, dt);
}

void Ship::bounceAwayFrom(const StaticEntity& other) {
    Vector3 d;
    if (!directionBetween(position, other.getPosition(), d)) {
        return;
    }
    velocity = Vector3(-tuning::bounceSpeed * d.x, 0.0f, -tuning::bounceSpeed * d.z);
}
