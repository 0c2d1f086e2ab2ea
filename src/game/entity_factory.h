#pragma once

#include <memory>

#include "game/entity_pools.h"

class GameWorld;
class StaticEntity;

// How spawn serves one entity code.
struct SpawnRule {
    PoolKind pool;
    // Pooled kinds take the first inactive entry (pickups: of the same code);
    // players and bosses are always new.
    bool reusable;
};

// False for a code no class serves.
bool spawnRuleFor(int code, SpawnRule& rule);
std::unique_ptr<StaticEntity> constructEntity(int code, GameWorld* world);
