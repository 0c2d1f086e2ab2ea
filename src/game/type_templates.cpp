#include "game/type_templates.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "entities/boss_buildings.h"
#include "entities/building.h"
#include "entities/enemy.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/pickup_kinds.h"
#include "entities/player.h"
#include "entities/weapon.h"
#include "game/game_world.h"
#include "game/tuning.h"

namespace {

// C(d, s, l) cannons fire this model; S and F have their own built in.
constexpr const char* cannonBall = "Cannon_Ball.X";

struct WeaponRecipe {
    enum Kind { None, InfiniteCannon, Shotgun, Flamethrower } kind = None;
    float damage = 0.0f;
    float speed = 0.0f;
    float lifetime = 0.0f;
};

constexpr WeaponRecipe C(float damage, float speed, float lifetime) {
    return {WeaponRecipe::InfiniteCannon, damage, speed, lifetime};
}
constexpr WeaponRecipe S{WeaponRecipe::Shotgun};
constexpr WeaponRecipe F{WeaponRecipe::Flamethrower};
constexpr WeaponRecipe noWeapon{};

struct MountRecipe {
    Vector3 offset;
    // About +Y; empty for the identity.
    std::optional<float> rotation;
    WeaponRecipe weapon;
};

constexpr std::nullopt_t straight = std::nullopt;

std::unique_ptr<Weapon> makeWeapon(GameWorld* world, const WeaponRecipe& recipe) {
    switch (recipe.kind) {
        case WeaponRecipe::InfiniteCannon:
            return std::make_unique<Cannon>(world, true, recipe.damage, recipe.speed,
                                            recipe.lifetime, cannonBall);
        case WeaponRecipe::Shotgun:
            return std::make_unique<Shotgun>(world);
        case WeaponRecipe::Flamethrower:
            return std::make_unique<Flamethrower>(world, true);
        case WeaponRecipe::None:
            break;
    }
    return nullptr;
}

Quaternion mountRotation(const MountRecipe& m) {
    return m.rotation ? Quaternion(Vector3::UNIT_Y, *m.rotation) : Quaternion::IDENTITY;
}

// Each weapon is created just before its mount is added.
template <class Carrier>
void addMounts(GameWorld* world, Carrier& carrier, std::span<const MountRecipe> mounts) {
    for (const MountRecipe& m : mounts) {
        carrier.addMount(m.offset, mountRotation(m), makeWeapon(world, m.weapon));
    }
}

struct GateTemplate {
    std::string_view name;
    bool persistent;
    const char* model;
    Vector3 boxMin;
    Vector3 boxMax;
    std::optional<std::int16_t> lockCount;
    std::optional<bool> ramProof;
    std::optional<bool> needsKey;
};

constexpr Vector3 wideMin{-100.0f, 0.0f, -13.0f};
constexpr Vector3 wideMax{100.0f, 0.0f, 13.0f};
constexpr Vector3 zero{};

constexpr GateTemplate gateTemplates[] = {
    {"TransitionGate", true, "basic_gate.x", wideMin, wideMax, 1, true, false},
    {"TransitionGateH",
     true,
     "basic_gate.x",
     {-13.0f, 0.0f, -100.0f},
     {13.0f, 0.0f, 100.0f},
     1,
     true,
     false},
    {"TransitionGateOpen", true, "basic_gate_open.x", zero, zero, 0, {}, {}},
    {"BasicGate", false, "basic_gate.x", wideMin, wideMax, {}, {}, {}},
    {"BasicGateOpen", false, "basic_gate_dead.x", zero, zero, {}, {}, {}},
    {"CannonGate", false, "cannon_gate.x", wideMin, wideMax, {}, {}, {}},
    {"FireGate", false, "fire_gate.x", wideMin, wideMax, {}, {}, {}},
    {"WaterGate", false, "water_gate.x", wideMin, wideMax, {}, {}, {}},
};

constexpr Vector3 towerGun{0.0f, 33.239f, 0.0f};
constexpr MountRecipe basicTowerMounts[] = {{towerGun, straight, C(10, 200, 0.75f)}};
constexpr MountRecipe cannonTowerMounts[] = {{towerGun, straight, C(15, 200, 0.75f)}};
constexpr MountRecipe fireTowerMounts[] = {{towerGun, straight, C(35, 200, 0.75f)}};
constexpr MountRecipe waterTowerMounts[] = {{towerGun, straight, C(15, 200, 0.75f)}};
constexpr MountRecipe fortressMounts[] = {{{0.0f, 61.0f, -73.0f}, straight, C(40, 250, 1)}};
constexpr MountRecipe potshotMounts[] = {
    {{-39.524f, 15.029f, 5.543f}, 1.5707964f, C(15, 200, 1)},
    {{-39.524f, 15.029f, -8.908f}, 1.5707964f, C(15, 200, 1)},
    {{-39.524f, 15.029f, -22.67f}, 1.5707964f, C(15, 200, 1)},
    {{-33.121f, 14.268f, -47.758f}, 0.524f, C(15, 200, 1)},
    {{-26.216f, 5.291f, -60.015f}, 0.785f, C(15, 200, 1)},
    {{-17.559f, 18.407f, -64.169f}, 0.5236f, C(15, 200, 1)},
    {{-10.181f, 5.481f, -73.027f}, 6.0221853f, S},
    {{-0.715f, 22.351f, -74.34f}, straight, C(25, 100, 1.6f)},
    {{-10.181f, 5.481f, -73.027f}, 0.261f, S},
    {{16.296f, 18.518f, -64.422f}, 5.7595854f, C(15, 200, 1)},
    {{25.19f, 5.291f, -60.015f}, 5.498f, C(15, 200, 1)},
    {{31.783f, 14.268f, -47.758f}, 5.76f, C(15, 200, 1)},
    {{37.598f, 15.029f, -22.067f}, 4.712389f, C(15, 200, 1)},
    {{37.598f, 15.029f, -8.908f}, 4.712389f, C(15, 200, 1)},
    {{37.598f, 15.029f, 5.543f}, 4.712389f, C(15, 200, 1)},
};
constexpr MountRecipe overboardMounts[] = {
    {{0.0f, 48.751f, -4.028f}, straight, C(15, 200, 1)},
    {{-1.611f, 6.835f, -46.566f}, straight, C(200, 150, 1.5f)},
    {{2.354f, 6.835f, -46.566f}, straight, C(15, 200, 1)},
};

// The bosses fire these mounts by index.
constexpr bool isCannon(const MountRecipe& m) {
    return m.weapon.kind == WeaponRecipe::InfiniteCannon;
}
static_assert(isCannon(potshotMounts[Potshot::aimedTurret]));
static_assert(std::ranges::all_of(Potshot::volleyGuns,
                                  [](std::size_t i) { return isCannon(potshotMounts[i]); }));
static_assert(std::ranges::all_of(Potshot::broadsideShotguns, [](std::size_t i) {
    return potshotMounts[i].weapon.kind == WeaponRecipe::Shotgun;
}));
static_assert(isCannon(overboardMounts[Overboard::aimedGun]));
static_assert(isCannon(fortressMounts[Building::mainGun]));

struct BuildingTemplate {
    std::string_view name;
    const char* model;
    float radius;
    std::span<const MountRecipe> mounts;
    float health;
    float range;
};

constexpr BuildingTemplate buildingTemplates[] = {
    {"BasicTower", "basic_tower.x", 10, basicTowerMounts, 200, 150},
    {"CannonTower", "cannon_tower.x", 10, cannonTowerMounts, 300, 150},
    {"FireTower", "fire_tower.x", 10, fireTowerMounts, 300, 150},
    {"WaterTower", "water_tower.x", 10, waterTowerMounts, 400, 150},
    {"Fortress", "basic_fortress.x", 110, fortressMounts, 1250, 250},
    {"Potshot", "cannon_boss.x", 80, potshotMounts, 7000, 300},
    {"Overboard", "water_boss.x", 80, overboardMounts, 6500, 200},
};

constexpr float starboard = -1.5707964f;
constexpr float port = 1.5707964f;
constexpr MountRecipe playerMounts[] = {
    {{9.551f, 7.385f, -3.429f}, starboard, C(30, 250, 0.8f)},
    {{9.551f, 7.385f, 1.891f}, starboard, C(30, 250, 0.8f)},
    {{9.551f, 7.385f, 7.115f}, starboard, C(30, 250, 0.8f)},
    {{-9.606f, 7.385f, -3.429f}, port, C(30, 250, 0.8f)},
    {{-9.606f, 7.385f, 1.891f}, port, C(30, 250, 0.8f)},
    {{-9.606f, 7.385f, 7.115f}, port, C(30, 250, 0.8f)},
    {{0.0f, 10.576f, -23.078f}, 0.0f, noWeapon},
};
static_assert(std::size(playerMounts) == PlayerMountCount);
static_assert(playerMounts[FirstStarboardMount].rotation == starboard);
static_assert(playerMounts[FirstPortMount].rotation == port);
static_assert(playerMounts[SpecialMount].weapon.kind == WeaponRecipe::None);

struct PlayerTemplate {
    std::string_view name;
    const char* model;
};

constexpr PlayerTemplate playerTemplates[] = {
    {"Player1", "Player_Shipa.X"},
    {"Player2", "Player_Shipb.X"},
};

constexpr Vector3 smallBow{0.0f, 6.103f, -11.177f};
constexpr Vector3 bigBow{0.0f, 7.712f, -24.109f};
constexpr MountRecipe basicShipSMounts[] = {{smallBow, straight, C(10, 300, 1)}};
constexpr MountRecipe basicShipBMounts[] = {{bigBow, straight, C(20, 250, 1)}};
constexpr MountRecipe cannonShipSMounts[] = {{smallBow, straight, C(10, 300, 1)}};
constexpr MountRecipe cannonShipBMounts[] = {{bigBow, straight, C(30, 250, 1)}};
constexpr MountRecipe fireShipAMounts[] = {{smallBow, straight, F}};
constexpr MountRecipe fireShipBMounts[] = {{bigBow, straight, C(50, 250, 1)}};
constexpr MountRecipe waterShipAMounts[] = {{smallBow, straight, C(30, 350, 1)},
                                            {zero, straight, C(15, 200, 1)}};
constexpr MountRecipe waterShipBMounts[] = {{{0.0f, 43.215f, -111.11f}, straight, C(15, 200, 1)},
                                            {zero, straight, C(15, 200, 1)}};
constexpr MountRecipe incinerateMounts[] = {{{-1.891f, 7.801f, -41.317f}, straight, F},
                                            {{2.575f, 7.941f, -44.272f}, straight, F}};

struct EnemyTemplate {
    std::string_view name;
    const char* model;
    float radius;
    std::span<const MountRecipe> mounts;
    float health;
    float speed;
    float sight;
};

constexpr EnemyTemplate enemyTemplates[] = {
    {"BasicShipS", "basic_ships.x", 20, basicShipSMounts, 100, 54, 200},
    {"BasicShipB", "basic_shipb.x", 40, basicShipBMounts, 300, 31.5f, 200},
    {"CannonShipS", "cannon_ships.x", 20, cannonShipSMounts, 150, 54, 150},
    {"CannonShipB", "cannon_shipb.x", 40, cannonShipBMounts, 400, 31.5f, 200},
    {"FireShipA", "fire_ships.x", 20, fireShipAMounts, 200, 54, 200},
    {"FireShipB", "fire_shipb.x", 40, fireShipBMounts, 450, 36, 200},
    {"WaterShipA", "water_ships.x", 20, waterShipAMounts, 300, 54, 200},
    {"WaterShipB", "water_shipb.x", 40, waterShipBMounts, 550, 45, 150},
    {"Incinerate", "fire_boss.x", 40, incinerateMounts, 4000, 36, 250},
};

struct HazardLook {
    const char* model;
    float radius;
};

constexpr HazardLook whirlpoolLooks[] = {{"whirlpool_mesha.x", 20}};
constexpr HazardLook oilLooks[] = {{"oil_mesh.x", 20}};
constexpr HazardLook coralLooks[] = {{"coral_mesha.x", 20}};
constexpr HazardLook rockLooks[] = {
    {"rocksa_mesh.x", 20}, {"rocksb_mesh.x", 33}, {"rocksc_mesh.x", 20}};
constexpr HazardLook mineLooks[] = {{"mine.x", 10}};

// A template with several looks draws one at random each time it is applied.
struct HazardTemplate {
    std::string_view name;
    std::span<const HazardLook> looks;
};

constexpr HazardTemplate hazardTemplates[] = {
    {"Whirlpool", whirlpoolLooks}, {"OilPatch", oilLooks}, {"CoralReef", coralLooks},
    {"Rock", rockLooks},           {"Mine", mineLooks},
};

constexpr std::string_view bulletTemplate = "Bullet";
constexpr float bulletRadius = 2.0f;

template <class Table>
auto findTemplate(const Table& table, std::string_view name) -> decltype(&table[0]) {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void applyGate(const GateTemplate& t, Gate& gate) {
    if (t.persistent) {
        gate.setPersistent(true);
    }
    gate.setModelName(t.model);
    gate.setBox(t.boxMin, t.boxMax);
    if (t.lockCount) {
        gate.setLockCount(*t.lockCount);
    }
    if (t.ramProof) {
        gate.setRamProof(*t.ramProof);
    }
    if (t.needsKey) {
        gate.setNeedsKey(*t.needsKey);
    }
}

void applyBuilding(GameWorld* world, const BuildingTemplate& t, Building& building) {
    building.setModelName(t.model);
    building.setRadius(t.radius);
    addMounts(world, building, t.mounts);
    building.setHealth(t.health);
    building.setRange(t.range);
}

void applyPlayer(GameWorld* world, const PlayerTemplate& t, Player& player) {
    player.setPersistent(true);
    player.setModelName(t.model);
    player.setRadius(20);
    player.clearRespawn(true);
    addMounts(world, player, playerMounts);
    player.setMaxHealth(tuning::fullHealth);
    player.setHealth(tuning::fullHealth);
    player.setStamina(tuning::fullStamina);
    player.setMaxSpeed(tuning::cruiseSpeed);
    player.setTurnRate(tuning::playerTurnRate);
}

void applyEnemy(GameWorld* world, const EnemyTemplate& t, Enemy& enemy) {
    enemy.setModelName(t.model);
    enemy.setRadius(t.radius);
    addMounts(world, enemy, t.mounts);
    enemy.setMaxHealth(t.health);
    enemy.setHealth(t.health);
    enemy.setMaxSpeed(t.speed);
    enemy.setTurnRate(tuning::enemyTurnRate);
    enemy.setSightRange(t.sight);
}

void applyHazard(GameWorld& world, const HazardTemplate& t, StaticEntity& hazard) {
    std::size_t pick = 0;
    if (t.looks.size() > 1) {
        pick = static_cast<std::size_t>(world.random().next()) % t.looks.size();
    }
    hazard.setModelName(t.looks[pick].model);
    hazard.setRadius(t.looks[pick].radius);
}

bool isEnemyShip(int type) {
    return type == EnemyType || type == IncinerateType;
}

}  // namespace

TemplateClass templateClassOf(const std::string& name) {
    if (findTemplate(gateTemplates, name)) {
        return TemplateClass::Gate;
    }
    if (findTemplate(buildingTemplates, name)) {
        return TemplateClass::Building;
    }
    if (findTemplate(playerTemplates, name)) {
        return TemplateClass::Player;
    }
    if (findTemplate(enemyTemplates, name)) {
        return TemplateClass::Enemy;
    }
    if (findPickupKind(name)) {
        return TemplateClass::Pickup;
    }
    if (findTemplate(hazardTemplates, name)) {
        return TemplateClass::Hazard;
    }
    if (name == bulletTemplate) {
        return TemplateClass::Bullet;
    }
    return TemplateClass::None;
}

std::vector<std::string_view> templateNamesOf(TemplateClass templateClass) {
    std::vector<std::string_view> names;
    const auto add = [&names](const auto& table) {
        for (const auto& entry : table) {
            names.push_back(entry.name);
        }
    };
    switch (templateClass) {
        case TemplateClass::Gate:
            add(gateTemplates);
            break;
        case TemplateClass::Building:
            add(buildingTemplates);
            break;
        case TemplateClass::Player:
            add(playerTemplates);
            break;
        case TemplateClass::Enemy:
            add(enemyTemplates);
            break;
        case TemplateClass::Pickup:
            add(pickupKinds);
            break;
        case TemplateClass::Hazard:
            add(hazardTemplates);
            break;
        case TemplateClass::Bullet:
            names.push_back(bulletTemplate);
            break;
        case TemplateClass::None:
            break;
    }
    return names;
}

void applyTypeTemplate(GameWorld& world, const std::string& name, StaticEntity& entity) {
    const int type = entity.getType();
    switch (templateClassOf(name)) {
        case TemplateClass::Gate:
            if (type == GateType) {
                applyGate(*findTemplate(gateTemplates, name), static_cast<Gate&>(entity));
            }
            break;
        case TemplateClass::Building:
            if (isBuildingType(type)) {
                applyBuilding(&world, *findTemplate(buildingTemplates, name),
                              static_cast<Building&>(entity));
            }
            break;
        case TemplateClass::Player:
            if (type == PlayerType) {
                applyPlayer(&world, *findTemplate(playerTemplates, name),
                            static_cast<Player&>(entity));
            }
            break;
        case TemplateClass::Enemy:
            if (isEnemyShip(type)) {
                applyEnemy(&world, *findTemplate(enemyTemplates, name),
                           static_cast<Enemy&>(entity));
            }
            break;
        case TemplateClass::Pickup:
            if (isPickupType(type)) {
                entity.setModelName(findPickupKind(name)->model);
                entity.setBox({-7.5f, 0.0f, -7.5f}, {7.5f, 0.0f, 7.5f});
            }
            break;
        case TemplateClass::Hazard:
            if (type == HazardType) {
                applyHazard(world, *findTemplate(hazardTemplates, name), entity);
            }
            break;
        case TemplateClass::Bullet:
            if (type == BulletType) {
                entity.setRadius(bulletRadius);
            }
            break;
        case TemplateClass::None:
            break;
    }
}
