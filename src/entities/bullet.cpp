#include "entities/bullet.h"

#include <cmath>

#include "entities/building.h"
#include "entities/entity_type.h"
#include "entities/ship.h"
#include "game/game_world.h"
#include "game/tuning.h"

Bullet::Bullet(GameWorld* world) : DynamicEntity(world) {
    type = BulletType;
    DynamicEntity::reset();
}

void Bullet::reset() {
    damage = 0.0f;
    look = ShotLook::Ball;
    DynamicEntity::reset();
}

void Bullet::update(float dt) {
    health += dt;
    const bool spent = lifetime < health;
    if (spent) {
        deactivate();
    }
    DynamicEntity::update(dt);
    if (spent) {
        world->effects().shotFell(look, position);
    } else {
        world->effects().shotFlying(look, position, velocity);
    }
}

void Bullet::consume() {
    deactivate();
    world->effects().shotStruck(look, position);
}

bool Bullet::hurtsTarget(const StaticEntity& shooter, const StaticEntity& target) const {
    if (target.getId() == linkedId) {
        return false;
    }
    const int from = shooter.getType();
    switch (target.getType()) {
        case PlayerType:
            return true;
        case EnemyType:
            return from != BuildingType && from != FortressType && from != EnemyType &&
                   from != IncinerateType;
        default:
            // Buildings and the boss ship are spared only by enemy ships.
            return from != EnemyType;
    }
}

void Bullet::collide(StaticEntity* other) {
    const int otherType = other->getType();
    if (otherType == GateType || otherType == ObstacleType) {
        consume();
        return;
    }
    const bool building = isBuildingType(otherType);
    if (!building && !isShipType(otherType)) {
        return;
    }
    StaticEntity* shooter = world->findEntity(linkedId);
    if (shooter == nullptr || !hurtsTarget(*shooter, *other)) {
        return;
    }
    consume();
    if (building) {
        auto* target = static_cast<Building*>(other);
        target->setHealth(std::max(0.0f, target->getHealth() - damage));
        target->setLastAttackerId(linkedId);
        return;
    }
    auto* target = static_cast<Ship*>(other);
    if (otherType == PlayerType) {
        const float loss = shooter->getType() == PlayerType
                               ? std::trunc(damage * tuning::friendlyFireShare)
                               : damage;
        target->setHealth(target->getHealth() - loss);
        return;
    }
    target->setHealth(target->getHealth() - damage);
    target->setLastAttackerId(linkedId);
}
