#include "game/entity_factory.h"

#include <iterator>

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
    int code;
    SpawnRule rule;
    std::unique_ptr<StaticEntity> (*construct)(GameWorld*);
};

// Indexed by code; entry 0 is unused.
constexpr CodeEntry codes[] = {
    {0, {PoolKind::PickupsAndBosses, false}, nullptr},
    {KeyPickupType, {PoolKind::PickupsAndBosses, true}, &make<KeyPickup>},
    {ShotgunPickupType, {PoolKind::PickupsAndBosses, true}, &make<ShotgunPickup>},
    {FlameCannonPickupType, {PoolKind::PickupsAndBosses, true}, &make<FlameCannonPickup>},
    {FlamethrowerPickupType, {PoolKind::PickupsAndBosses, true}, &make<FlamethrowerPickup>},
    {AmmoPickupType, {PoolKind::PickupsAndBosses, true}, &make<AmmoPickup>},
    {HealthPickupType, {PoolKind::PickupsAndBosses, true}, &make<HealthPickup>},
    {StaminaPickupType, {PoolKind::PickupsAndBosses, true}, &make<StaminaPickup>},
    {TreasureChestPickupType, {PoolKind::PickupsAndBosses, true}, &make<TreasureChestPickup>},
    {RamPickupType, {PoolKind::PickupsAndBosses, true}, &make<RamPickup>},
    {GateType, {PoolKind::Gates, true}, &make<Gate>},
    {ObstacleType, {PoolKind::Obstacles, true}, &make<Obstacle>},
    {HazardType, {PoolKind::Hazards, true}, &make<Hazard>},
    {TransitionType, {PoolKind::Transitions, true}, &make<Transition>},
    {BuildingType, {PoolKind::Buildings, true}, &make<Building>},
    {FortressType, {PoolKind::PickupsAndBosses, false}, &make<Fortress>},
    {PotshotType, {PoolKind::PickupsAndBosses, false}, &make<Potshot>},
    {OverboardType, {PoolKind::PickupsAndBosses, false}, &make<Overboard>},
    {BulletType, {PoolKind::Projectiles, true}, &make<Bullet>},
    {PlayerType, {PoolKind::Players, false}, &make<Player>},
    {EnemyType, {PoolKind::Enemies, true}, &make<Enemy>},
    {IncinerateType, {PoolKind::PickupsAndBosses, false}, &make<Incinerate>},
    {SceneryType, {PoolKind::Scenery, true}, &make<Scenery>},
};

constexpr int codeCount = static_cast<int>(std::size(codes));

constexpr bool eachRowSitsAtItsCode() {
    for (int i = 0; i < codeCount; ++i) {
        if (codes[i].code != i) {
            return false;
        }
    }
    return true;
}
static_assert(eachRowSitsAtItsCode(), "a row of the spawn table is out of code order");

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
