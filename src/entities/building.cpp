#include "entities/building.h"

#include <cmath>
#include <numbers>

#include "entities/entity_type.h"
#include "entities/kill_rules.h"
#include "entities/targeting.h"

const Building::State Building::towerSearchState{&Building::towerSearch, "Search"};
const Building::State Building::towerAttackState{&Building::towerAttack, "Attack"};

Building::Building(GameWorld* world) : StaticEntity(world) {
    type = BuildingType;
    Building::reset();
}

Building::~Building() = default;

void Building::reset() {
    mounts.clear();
    targetId = 0;
    rangeSq = 0.0f;
    health = 0.0f;
    lastAttackerId = 0;
    machine.enter(towerSearchState);
    StaticEntity::reset();
}

void Building::setRange(float r) {
    if (r > 0.0f) {
        rangeSq = r * r;
    }
}

void Building::setHealth(float h) {
    health = h >= 0.0f ? h : 0.0f;
}

void Building::addMount(const Vector3& offset, const Quaternion& rotation,
                        std::unique_ptr<Weapon> weapon) {
    mounts.push_back(std::make_unique<WeaponMount>(offset, rotation, std::move(weapon)));
}

void Building::update(float dt) {
    if (!(health > 0.0f)) {
        creditKill(*world, lastAttackerId);
        deactivate();
    }
    machine.run(dt);
}

void Building::towerSearch(float) {
    findPlayerTarget(*world, TargetSearch::FormA, position, rangeSq, targetId);
    if (targetId != 0) {
        machine.enter(towerAttackState);
    }
}

void Building::towerAttack(float) {
    StaticEntity* target = keepTargetOr(towerSearchState);
    if (target == nullptr) {
        return;
    }
    const Vector3 d = target->getPosition() - position;
    double heading = angleBetween({0.0f, 0.0f, -1.0f}, d);
    if (static_cast<double>(target->getPosition().x) - position.x > 0.0) {
        heading = 2.0 * std::numbers::pi_v<float> - heading;
    }
    if (WeaponMount* gun = mount(mainGun)) {
        gun->setRotation(Quaternion(Vector3::UNIT_Y, static_cast<float>(heading)));
        gun->fireFromStatic(*this);
    }
}

void Building::bossSearch(const State& attack) {
    findPlayerTarget(*world, TargetSearch::FormB, position, rangeSq, targetId);
    if (targetId != 0) {
        machine.enter(attack);
    }
}

StaticEntity* Building::keepTargetOr(const State& lostState) {
    StaticEntity* target = keepTarget(*world, position, rangeSq, targetId);
    if (target == nullptr) {
        machine.enter(lostState);
    }
    return target;
}

void Building::aimAndFire(std::size_t index, const StaticEntity& target) {
    WeaponMount* m = mount(index);
    if (m == nullptr) {
        return;
    }
    const Quaternion& q = orientation;
    const Vector3 aim = (m->getRotation() * q).forward();
    const Vector3 muzzle = q.rotate(m->getOffset()) + position;
    const Vector3 toTarget = target.getPosition() - muzzle;
    m->setRotation(rotationBetween(aim, toTarget) * m->getRotation());
    m->fireFromStatic(*this);
}

void Building::fireMount(std::size_t index) {
    if (WeaponMount* m = mount(index)) {
        m->fireFromStatic(*this);
    }
}
