#include "entities/boss_buildings.h"

#include "entities/entity_type.h"
#include "entities/hazard.h"
#include "entities/kill_rules.h"
#include "entities/player.h"
#include "entities/targeting.h"
#include "game/game_world.h"
#include "game/tuning.h"

namespace {

constexpr float radiansPerDegree = 0.017453292f;

}  // namespace

const Building::State Fortress::searchState{asBuildingHandler<&Fortress::search>(), "Search"};
const Building::State Fortress::attackState{asBuildingHandler<&Fortress::attack>(), "Attack"};
const Building::State Fortress::launchShipState{asBuildingHandler<&Fortress::launchShip>(),
                                                "LaunchShip"};

Fortress::Fortress(GameWorld* world) : Building(world), launchTimer(world->clock()) {
    type = FortressType;
    machine.enter(searchState);
}

void Fortress::reset() {
    machine.enter(searchState);
}

void Fortress::update(float dt) {
    if (!(health > 0.0f)) {
        creditKill(*world, lastAttackerId);
        unlockGuardedGate(*world, linkedId);
        deactivate();
    }
    machine.run(dt);
}

void Fortress::search(float) {
    bossSearch(attackState);
}

void Fortress::attack(float) {
    StaticEntity* target = keepTargetOr(searchState);
    if (target == nullptr) {
        return;
    }
    aimAndFire(mainGun, *target);
    if (launchTimer.elapsed() > tuning::fortressLaunchInterval) {
        launchTimer.start();
        machine.enter(launchShipState);
    }
}

void Fortress::launchShip(float) {
    const Vector3 bow = position + orientation.forward() * tuning::bossLaunchDistance;
    world->spawn(EnemyType, "BasicShipS", bow);
    machine.enter(attackState);
}

const Building::State Potshot::searchState{asBuildingHandler<&Potshot::search>(), "Search"};
const Building::State Potshot::attackState{asBuildingHandler<&Potshot::attack>(), "Attack"};

Potshot::Potshot(GameWorld* world)
    : Building(world),
      volleyTimer(world->clock()),
      broadsideTimer(world->clock()),
      barrageTimer(world->clock()) {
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
    StaticEntity* target = keepTargetOr(searchState);
    if (target == nullptr) {
        return;
    }
    aimAndFire(aimedTurret, *target);
    if (volleyTimer.elapsed() > tuning::potshotVolleyInterval) {
        volleyTimer.start();
        for (std::size_t index : volleyGuns) {
            fireMount(index);
        }
    }
    if (broadsideTimer.elapsed() > tuning::potshotBroadsideInterval) {
        broadsideTimer.start();
        for (std::size_t index : broadsideShotguns) {
            fireMount(index);
        }
    }
    if (barrageTimer.elapsed() > tuning::potshotBarrageInterval) {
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

Overboard::Overboard(GameWorld* world)
    : Building(world), whirlpoolTimer(world->clock()), gunTimer(world->clock()) {
    // Treated as a fortress by everything that tests the type.
    type = FortressType;
    machine.enter(searchState);
}

void Overboard::reset() {
    machine.enter(searchState);
}

void Overboard::update(float dt) {
    if (!(health > 0.0f)) {
        if (position.y > tuning::overboardSunkDepth) {
            position.y -= dt * tuning::overboardSinkSpeed;
        } else {
            // The chest is only for a player who is in play to take it.
            if (creditKill(*world, lastAttackerId) != nullptr) {
                world->spawn(TreasureChestPickupType, "TreasureChest",
                             {position.x, 0.0f, position.z});
            }
            unlockGuardedGate(*world, linkedId);
            deactivate();
        }
    }
    machine.run(dt);
}

void Overboard::collide(StaticEntity* other) {
    if (other->getType() == PlayerType) {
        auto* player = static_cast<Player*>(other);
        player->setHealth(player->getHealth() - tuning::overboardContactDamage);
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
    StaticEntity* target = keepTargetOr(searchState);
    if (target == nullptr) {
        return;
    }
    Player* p1 = world->player1();
    if (p1 != nullptr && !p1->isInactive()) {
        pull(p1, tuning::overboardPullOnPlayer1);
    }
    Player* p2 = world->player2();
    if (p2 != nullptr && !p2->isInactive() && p2->getHealth() > tuning::overboardReleaseHealth) {
        pull(p2, tuning::overboardPullOnPlayer2);
    }
    if (whirlpoolTimer.elapsed() > tuning::overboardWhirlpoolInterval) {
        whirlpoolTimer.start();
        machine.enter(raiseWhirlpoolState);
    }
    if (gunTimer.elapsed() > tuning::overboardGunInterval) {
        gunTimer.start();
        aimAndFire(aimedGun, *target);
    }
}

void Overboard::raiseWhirlpool(float) {
    const int distance =
        world->random().next() % (tuning::overboardWhirlpoolFar - tuning::overboardWhirlpoolNear) +
        tuning::overboardWhirlpoolNear;
    const float angle = static_cast<float>(world->random().next() % 360) * radiansPerDegree;
    const Vector3 place =
        position + Quaternion(Vector3::UNIT_Y, angle).forward() * static_cast<float>(distance);
    spawnBossHazard(*world, "Whirlpool", place);
    machine.enter(attackState);
}
