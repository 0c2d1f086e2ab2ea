#include "entities/gate.h"

#include "entities/entity_type.h"
#include "entities/player.h"
#include "game/game_world.h"

Gate::Gate(GameWorld* world) : StaticEntity(world) {
    type = GateType;
    StaticEntity::reset();
}

void Gate::reset() {
    lockCount = 1;
    needsKey = false;
    ramProof = false;
    StaticEntity::reset();
}

void Gate::update(float) {
    if (lockCount == 0) {
        world->applyType("BasicGateOpen", this);
    }
}

void Gate::unlockOne() {
    if (lockCount != 0) {
        --lockCount;
    }
}

void Gate::collide(StaticEntity* other) {
    if (other->getType() != PlayerType) {
        return;
    }
    auto* player = static_cast<Player*>(other);
    if (needsKey && player->getHasKey()) {
        world->applyType("BasicGateOpen", this);
        player->setHasKey(false);
    }
    if (!ramProof && player->getHasRam() && player->isRamming()) {
        unlockOne();
    }
}

Transition::Transition(GameWorld* world) : Obstacle(world) {
    type = TransitionType;
    Transition::reset();
}

void Transition::reset() {
    nextStage.clear();
    StaticEntity::reset();
}

void Transition::collide(StaticEntity* other) {
    if (other->getType() != PlayerType) {
        return;
    }
    if (StaticEntity* gate = world->findEntity(linkedId)) {
        world->applyType("TransitionGate", gate);
    }
    // Copied: the load resets this transition.
    const std::string stage = nextStage;
    world->loadStage(stage);
}
