#include "entities/kill_rules.h"

#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "game/game_world.h"

Player* creditKill(GameWorld& world, int attackerId) {
    StaticEntity* attacker = world.findEntity(attackerId);
    if (attacker == nullptr || attacker->getType() != PlayerType) {
        return nullptr;
    }
    auto* player = static_cast<Player*>(attacker);
    player->setKills(player->getKills() + 1);
    return player;
}

void unlockGuardedGate(GameWorld& world, int gateId) {
    if (gateId == 0) {
        return;
    }
    StaticEntity* gate = world.findEntity(gateId);
    if (gate != nullptr && gate->getType() == GateType) {
        static_cast<Gate*>(gate)->unlockOne();
    }
}
