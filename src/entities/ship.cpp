#include "entities/ship.h"

#include <cmath>
#include <cstdlib>

#include "entities/enemy.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "entities/targeting.h"
#include "game/game_world.h"
#include "game/tuning.h"

namespace {

struct CrateDrop {
    const char* name;
    EntityType code;
};

constexpr CrateDrop crateDrops[] = {
    {"Health", HealthPickupType},
    {"Stamina", StaminaPickupType},
    {"Ammo", AmmoPickupType},
    {"TreasureChest", TreasureChestPickupType},
};

}  // namespace

Ship::Ship(GameWorld* world) : DynamicEntity(world) {
    Ship::reset();
}

void Ship::reset() {
    mounts.clear();
    rudder = 0.0f;
    lastAttackerId = 0;
    DynamicEntity::reset();
}

void Ship::addMount(const Vector3& offset, const Quaternion& rotation, Weapon* weapon) {
    mounts.push_back(std::make_unique<WeaponMount>(offset, rotation, weapon));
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

bool Ship::sink(float dt) {
    if (linkedId != 0) {
        StaticEntity* guarded = world->findEntity(linkedId);
        if (guarded != nullptr && guarded->getType() == GateType) {
            static_cast<Gate*>(guarded)->unlockOne();
        }
    }
    if (position.y > tuning::sunkDepth) {
        position.y -= dt * tuning::sinkSpeed;
        velocity = Vector3::ZERO;
        return false;
    }
    deactivate();
    return true;
}

void Ship::dropCrate() {
    auto& enemy = static_cast<Enemy&>(*this);
    int chance = 1;
    if (enemy.getRandomDrop()) {
        chance = std::rand() % 2;
    }
    const std::string& drop = enemy.getDropType();
    if (drop == "none" || chance == 0) {
        return;
    }
    for (const CrateDrop& crate : crateDrops) {
        if (drop == crate.name) {
            StaticEntity* pickup = world->spawn(crate.code);
            world->applyType(crate.name, pickup);
            pickup->setPosition({position.x, 0.0f, position.z});
            return;
        }
    }
}

void Ship::update(float dt) {
    if (!(health > 0.0f) && sink(dt)) {
        StaticEntity* attacker = world->findEntity(lastAttackerId);
        if (attacker != nullptr && attacker->getType() == PlayerType) {
            auto* player = static_cast<Player*>(attacker);
            player->setKills(player->getKills() + 1);
        }
        if (type == EnemyType) {
            dropCrate();
        }
    }
    velocity *= tuning::speedDamping;
    rudder *= tuning::rudderDamping;
    const float speed = velocity.length();
    const float yaw = -rudder * (speed / maxSpeed) * turnRate;
    orientation = Quaternion(Vector3::UNIT_Y, yaw) * bankedOrientation();
    DynamicEntity::update(dt);
}

void Ship::bounceAwayFrom(const StaticEntity& other) {
    Vector3 d;
    if (!directionBetween(position, other.getPosition(), d)) {
        return;
    }
    velocity = Vector3(-tuning::bounceSpeed * d.x, 0.0f, -tuning::bounceSpeed * d.z);
}
