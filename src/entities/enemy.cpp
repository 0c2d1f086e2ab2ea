#include "entities/enemy.h"

#include <cmath>

#include "entities/entity_type.h"
#include "entities/hazard.h"
#include "entities/pickup_kinds.h"
#include "entities/targeting.h"
#include "game/game_world.h"
#include "game/tuning.h"

namespace {

// Single-precision pi used in double-precision arithmetic.
constexpr double pi = 3.1415927f;

template <auto Handler>
constexpr auto asEnemyHandler() {
    return static_cast<void (Enemy::*)(float)>(Handler);
}

}  // namespace

const Enemy::State Enemy::searchState{&Enemy::search, "Search"};
const Enemy::State Enemy::attackState{&Enemy::attack, "Attack"};

Enemy::Enemy(GameWorld* world) : Ship(world) {
    machine.enter(searchState);
    type = EnemyType;
    Ship::reset();
}

void Enemy::reset() {
    sightRangeSq = 0.0f;
    randomDrop = false;
    targetId = 0;
    machine.enter(searchState);
    Ship::reset();
}

void Enemy::update(float dt) {
    if (health > 0.0f) {
        machine.run(dt);
    }
    // The boss ship leaves nothing behind.
    if (founder(dt) && type == EnemyType) {
        dropCrate();
    }
    sail(dt);
}

void Enemy::dropCrate() {
    int chance = 1;
    if (randomDrop) {
        chance = world->random().next() % tuning::randomDropOdds;
    }
    const PickupKind* crate = findPickupKind(dropType);
    if (chance == 0 || crate == nullptr || !crate->shipsDrop) {
        return;
    }
    world->spawn(crate->code, dropType, {position.x, 0.0f, position.z});
}

void Enemy::collide(StaticEntity* other) {
    const int otherType = other->getType();
    if (otherType >= BuildingType && otherType <= IncinerateType && otherType != BulletType) {
        bounceAwayFrom(*other);
    }
}

void Enemy::setSightRange(float r) {
    if (r > 0.0f) {
        sightRangeSq = r * r;
    }
}

void Enemy::search(float) {
    findPlayerTarget(*world, TargetSearch::FormA, position, sightRangeSq, targetId);
    if (targetId != 0) {
        machine.enter(attackState);
    }
}

void Enemy::attack(float) {
    chaseTarget(searchState);
}

bool Enemy::chaseTarget(const State& lostState) {
    StaticEntity* target = keepTarget(*world, position, sightRangeSq, targetId);
    if (target == nullptr) {
        machine.enter(lostState);
        return false;
    }
    WeaponMount* gun = mount(bowGun);
    if (gun == nullptr) {
        return true;
    }
    const Quaternion banked = bankedOrientation();
    const float bank = angleBetween(Vector3::UNIT_Y, banked.up());
    const Vector3 aim =
        (gun->getRotation() * (banked * Quaternion(Vector3::UNIT_Y, -bank))).forward();
    const Vector3 muzzle = position + gun->getOffset();
    const Vector3 toTarget = target->getPosition() - muzzle;

    Vector3 axis;
    float angleF = 0.0f;
    rotationBetween(aim, toTarget).toAxisAngle(axis, angleF);
    double angle = angleF;
    if (axis.y < 0.0f) {
        angle = 2.0 * pi - angle;
    }
    if (angle - tuning::enemyFireArcStart < tuning::enemyFireArcWidth) {
        gun->fireFromShip(*this);
    }
    if (std::fabs(rudder) < tuning::rudderLimit) {
        rudder = static_cast<float>(rudder + (angle - pi) / tuning::enemyRudderDivisor);
    }
    const float thrust = std::min(toTarget.length(), maxSpeed);
    velocity = velocity + banked.forward() * thrust;
    return true;
}

const Enemy::State Incinerate::bossSearchState{asEnemyHandler<&Incinerate::bossSearch>(), "Search"};
const Enemy::State Incinerate::bossAttackState{asEnemyHandler<&Incinerate::bossAttack>(), "Attack"};
const Enemy::State Incinerate::dropOilState{asEnemyHandler<&Incinerate::dropOil>(), "DropOil"};
const Enemy::State Incinerate::launchFireShipState{asEnemyHandler<&Incinerate::launchFireShip>(),
                                                   "LaunchFireShip"};

Incinerate::Incinerate(GameWorld* world)
    : Enemy(world), oilTimer(world->clock()), fireShipTimer(world->clock()) {
    type = IncinerateType;
    machine.enter(bossSearchState);
}

void Incinerate::reset() {
    machine.enter(bossSearchState);
}

void Incinerate::bossSearch(float) {
    findPlayerTarget(*world, TargetSearch::FormB, position, sightRangeSq, targetId);
    if (targetId != 0) {
        machine.enter(bossAttackState);
    }
}

void Incinerate::bossAttack(float) {
    if (!chaseTarget(bossSearchState)) {
        return;
    }
    if (oilTimer.elapsed() > tuning::incinerateOilInterval) {
        oilTimer.start();
        machine.enter(dropOilState);
    }
    if (fireShipTimer.elapsed() > tuning::incinerateFireShipInterval) {
        fireShipTimer.start();
        machine.enter(launchFireShipState);
    }
}

void Incinerate::launchFireShip(float) {
    const Vector3 bow = position + bankedOrientation().forward() * tuning::bossLaunchDistance;
    world->spawn(EnemyType, "FireShipA", bow);
    machine.enter(bossAttackState);
}

void Incinerate::dropOil(float) {
    const Vector3 stern = position + bankedOrientation().forward() * -tuning::bossLaunchDistance;
    spawnBossHazard(*world, "OilPatch", stern);
    machine.enter(bossAttackState);
}
