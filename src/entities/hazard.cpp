#include "entities/hazard.h"

#include "entities/entity_type.h"
#include "entities/player.h"
#include "game/game_world.h"
#include "game/tuning.h"

Hazard::Hazard(GameWorld* world) : StaticEntity(world) {
    type = HazardType;
    StaticEntity::reset();
}

void Hazard::reset() {
    timed = false;
    age = 0.0f;
    lifetime = 0.0f;
    StaticEntity::reset();
}

void Hazard::update(float dt) {
    if (!timed) {
        return;
    }
    age += dt;
    if (lifetime < age) {
        deactivate();
    }
}

void Hazard::collide(StaticEntity* other) {
    if (other->getType() != PlayerType) {
        return;
    }
    auto* player = static_cast<Player*>(other);
    player->setHealth(player->getHealth() - tuning::hazardDamage);
    player->setVelocity(player->getVelocity() * tuning::hazardDrag);
}

void spawnBossHazard(GameWorld& world, const std::string& typeName, const Vector3& position) {
    auto* hazard = static_cast<Hazard*>(world.spawn(HazardType, typeName, position));
    hazard->setTimed(true);
    hazard->setLifetime(tuning::bossHazardLifetime);
}
