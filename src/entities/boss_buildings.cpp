#include "entities/boss_buildings.h"

#include <cstdlib>

#include "entities/entity_type.h"
#include "entities/hazard.h"
#include "entities/player.h"
#include "entities/targeting.h"
#include "game/game_world.h"
#include "game/tuning.h"

const Building::State Fortress::searchState{asBuildingHandler<&Fortress::search>(), "Search"};
const Building::State Fortress::attackState{asBuildingHandler<&Fortress::attack>(), "Attack"};
const Building::State Fortress::launchShipState{asBuildingHandler<&Fortress::launchShip>(),
                                                "LaunchShip"};

Fortress::Fortress(GameWorld* world) : Building(world) {
    type = FortressType;
    machine.enter(searchState);
}

void Fortress::reset() {
    machine.enter(searchState);
}

void Fortress::update(float dt) {
    if (!(health > 0.0f)) {
        creditKill();
        unlockGuardedGate();
        deactivate();
    }
    machine.run(dt);
}

void Fortress::search(float) {
    bossSearch(attackState);
}

void Fortress::attack(float) {
    StaticEntity* target = keepBossTarget(searchState);
    if (target == nullptr) {
        return;
    }
    aimMountAt(0, *target);
    fireMount(0);
    if (launchTimer.elapsed() > 7.0f) {
        launchTimer.start();
        machine.enter(launchShipState);
    }
}

void Fortress::launchShip(float) {
    const Vector3 bow = position + orientation.forward() * 60.0f;
    StaticEntity* ship = world->spawn(EnemyType);
    world->applyType("BasicShipS", ship);
    ship->setPosition(bow);
    machine.enter(attackState);
}

const Building::State Potshot::searchState{asBuildingHandler<&Potshot::search>(), "Search"};
const Building::State Potshot::attackState{asBuildingHandler<&Potshot::attack>(), "Attack"};

Potshot::Potshot(GameWorld* world) : Building(world) {
    type = PotshotType;
    machine.enter(searchState);
}

void Potshot::reset() {
    machine.enter(searchState);
}

void Potshot::search(float) {
    bossSearch(attackState);
}

void Potshot::attack(float) {
    StaticEntity* target = keepBossTarget(searchState);
    if (target == nullptr) {
        return;
    }
    aimMountAt(7, *target);
    fireMount(7);
    if (volleyTimer.elapsed() > 2.0f) {
        volleyTimer.start();
        for (std::size_t index : {0, 1, 2, 12, 13, 14}) {
            fireMount(index);
        }
    }
    if (broadsideTimer.elapsed() > 5.0f) {
        broadsideTimer.start();
        fireMount(6);
        fireMount(8);
    }
    if (barrageTimer.elapsed() > 10.0f) {
        barrageTimer.start();
        for (std::size_t index = 0; index < mounts.size(); ++index) {
            fireMount(index);
        }
    }
}

const Building::State Overboard::searchState{asBuildingHandler<&Overboard::search>(), "Search"};
const Building::State Overboard::attackState{asBuildingHandler<&Overboard::attack>(), "Attack"};
const Building::State Overboard::raiseWhirlpoolState{
    asBuildingHandler<&Overboard::raiseWhirlpool>(), "RaiseWhirlpool"};

Overboard::Overboard(GameWorld* world) : Building(world) {
    // Treated as a fortress by everything that tests the type.
    type = FortressType;
    machine.enter(searchState);
}

void Overboard::reset() {
    machine.enter(searchState);
}

void Overboard::update(float dt) {
    if (!(health > 0.0f)) {
        if (position.y > -50.0f) {
            position.y -= dt * 30.0f;
        } else {
            StaticEntity* attacker = world->findEntity(lastAttackerId);
            if (attacker != nullptr && attacker->getType() == PlayerType) {
                auto* player = static_cast<Player*>(attacker);
                player->setKills(player->getKills() + 1);
                StaticEntity* chest = world->spawn(TreasureChestPickupType);
                world->applyType("TreasureChest", chest);
                chest->setPosition({position.x, 0.0f, position.z});
            }
            unlockGuardedGate();
            deactivate();
        }
    }
    machine.run(dt);
}

void Overboard::collide(StaticEntity* other) {
    if (other->getType() == PlayerType) {
        auto* player = static_cast<Player*>(other);
        player->setHealth(player->getHealth() - 40.0f);
    }
}

void Overboard::search(float) {
    bossSearch(attackState);
}

void Overboard::pull(Player* player, float strength) {
    Vector3 d;
    if (!directionBetween(player->getPosition(), position, d)) {
        return;
    }
    Vector3 s = d * strength;
    s.y = 0.0f;
    player->setVelocity(player->getVelocity() + s);
}

void Overboard::attack(float) {
    StaticEntity* target = keepBossTarget(searchState);
    if (target == nullptr) {
        return;
    }
    Player* p1 = world->player1();
    if (p1 != nullptr && !p1->isInactive()) {
        pull(p1, 7.0f);
    }
    Player* p2 = world->player2();
    if (p2 != nullptr && !p2->isInactive() && p2->getHealth() > 1.0f) {
        pull(p2, 5.0f);
    }
    if (whirlpoolTimer.elapsed() > 2.0f) {
        whirlpoolTimer.start();
        machine.enter(raiseWhirlpoolState);
    }
    if (gunTimer.elapsed() > 1.0f) {
        gunTimer.start();
        aimMountAt(1, *target);
        fireMount(1);
    }
}

void Overboard::raiseWhirlpool(float) {
    const int distance = std::rand() % 200 + 100;
    const float angle = static_cast<float>(std::rand() % 360) * 0.017453292f;
    const Vector3 place =
        position + Quaternion(Vector3::UNIT_Y, angle).forward() * static_cast<float>(distance);
    auto* whirlpool = static_cast<Hazard*>(world->spawn(HazardType));
    world->applyType("Whirlpool", whirlpool);
    whirlpool->setPosition(place);
    whirlpool->setTimed(true);
    whirlpool->setLifetime(tuning::bossHazardLifetime);
    machine.enter(attackState);
}
