#include "entities/building.h"

#include <cmath>
#include <numbers>

#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "entities/targeting.h"
#include "game/game_world.h"

namespace {

float squaredDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    return dot(d, d);
}

}  // namespace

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

void Building::addMount(const Vector3& offset, const Quaternion& rotation, Weapon* weapon) {
    mounts.push_back(std::make_unique<WeaponMount>(offset, rotation, weapon));
}

void Building::creditKill() {
    StaticEntity* attacker = world->findEntity(lastAttackerId);
    if (attacker != nullptr && attacker->getType() == PlayerType) {
        auto* player = static_cast<Player*>(attacker);
        player->setKills(player->getKills() + 1);
    }
}

void Building::unlockGuardedGate() {
    if (linkedId == 0) {
        return;
    }
    StaticEntity* gate = world->findEntity(linkedId);
    if (gate != nullptr && gate->getType() == GateType) {
        static_cast<Gate*>(gate)->unlockOne();
    }
}

void Building::update(float dt) {
    if (!(health > 0.0f)) {
        creditKill();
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
    StaticEntity* target = world->findEntity(targetId);
    if (target == nullptr || rangeSq < squaredDistance(position, target->getPosition())) {
        targetId = 0;
        machine.enter(towerSearchState);
        return;
    }
    const Vector3 d = target->getPosition() - position;
    double heading = angleBetween({0.0f, 0.0f, -1.0f}, d);
    if (static_cast<double>(target->getPosition().x) - position.x > 0.0) {
        heading = 2.0 * std::numbers::pi_v<float> - heading;
    }
    if (WeaponMount* gun = mount(0)) {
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

StaticEntity* Building::keepBossTarget(const State& lostState) {
    StaticEntity* target = world->findEntity(targetId);
    if (target == nullptr || rangeSq < squaredDistance(position, target->getPosition())) {
        targetId = 0;
        machine.enter(lostState);
        return nullptr;
    }
    return target;
}

void Building::aimMountAt(std::size_t index, const StaticEntity& target) {
    WeaponMount* m = mount(index);
    if (m == nullptr) {
        return;
    }
    const Quaternion& q = orientation;
    const Vector3 aim = (m->getRotation() * q).forward();
    const Vector3 muzzle = q.rotate(m->getOffset()) + position;
    const Vector3 toTarget = target.getPosition() - muzzle;
    m->setRotation(rotationBetween(aim, toTarget) * m->getRotation());
}

void Building::fireMount(std::size_t index) {
    if (WeaponMount* m = mount(index)) {
        m->fireFromStatic(*this);
    }
}
