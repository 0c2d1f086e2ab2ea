#include "game/entity_factory.h"

#include "entities/boss_buildings.h"
#include "entities/bullet.h"
#include "entities/enemy.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/hazard.h"
#include "entities/obstacle.h"
#include "entities/pickups.h"
#include "entities/player.h"

namespace {

template <class T>
std::unique_ptr<StaticEntity> make(GameWorld* world) {
    return std::make_unique<T>(world);
}

struct CodeEntry {
    SpawnRule rule;
    std::unique_ptr<StaticEntity> (*construct)(GameWorld*);
};

// Indexed by code; entry 0 is unused.
constexpr CodeEntry codes[] = {
    {{PoolKind::PickupsAndBosses, false}, nullptr},
    {{PoolKind::PickupsAndBosses, true}, &make<KeyPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<ShotgunPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<FlameCannonPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<FlamethrowerPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<AmmoPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<HealthPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<StaminaPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<TreasureChestPickup>},
    {{PoolKind::PickupsAndBosses, true}, &make<RamPickup>},
    {{PoolKind::Gates, true}, &make<Gate>},
    {{PoolKind::Obstacles, true}, &make<Obstacle>},
    {{PoolKind::Hazards, true}, &make<Hazard>},
    {{PoolKind::Transitions, true}, &make<Transition>},
    {{PoolKind::Buildings, true}, &make<Building>},
    {{PoolKind::PickupsAndBosses, false}, &make<Fortress>},
    {{PoolKind::PickupsAndBosses, false}, &make<Potshot>},
    {{PoolKind::PickupsAndBosses, false}, &make<Overboard>},
    {{PoolKind::Projectiles, true}, &make<Bullet>},
    {{PoolKind::Players, false}, &make<Player>},
    {{PoolKind::Enemies, true}, &make<Enemy>},
    {{PoolKind::PickupsAndBosses, false}, &make<Incinerate>},
    {{PoolKind::Scenery, true}, &make<Scenery>},
};

constexpr int codeCount = static_cast<int>(sizeof(codes) / sizeof(codes[0]));

}  // namespace

bool spawnRuleFor(int code, SpawnRule& rule) {
    if (code <= 0 || code >= codeCount) {
        return false;
    }
    rule = codes[code].rule;
    return true;
}

std::unique_ptr<StaticEntity> constructEntity(int code, GameWorld* world) {
    if (code <= 0 || code >= codeCount) {
        return nullptr;
    }
    return codes[code].construct(world);
}
