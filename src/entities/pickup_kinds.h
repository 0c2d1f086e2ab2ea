#pragma once

#include <string_view>

#include "entities/entity_type.h"

// Every pickup by the word stages and drops name it with.
struct PickupKind {
    std::string_view name;
    // The class's code; 0 for "Random", which is only a look: the stage
    // loader gives it to a health, stamina or ammunition crate.
    int code;
    // The model its type template gives.
    const char* model;
    // Whether a sinking enemy may leave it behind.
    bool shipsDrop;
};

inline constexpr PickupKind pickupKinds[] = {
    {"Health", HealthPickupType, "health_crate.x", true},
    {"Stamina", StaminaPickupType, "stamina_crate.x", true},
    {"Random", 0, "random_crate.x", false},
    {"Shotgun", ShotgunPickupType, "shotgun_crate.x", false},
    {"Flamethrower", FlamethrowerPickupType, "flamethrower_crate.x", false},
    {"FlameCannon", FlameCannonPickupType, "flamecannon_crate.x", false},
    {"Ram", RamPickupType, "ram_crate.x", false},
    {"Key", KeyPickupType, "key.x", false},
    {"Ammo", AmmoPickupType, "ammo_crate.x", true},
    {"TreasureChest", TreasureChestPickupType, "treasurechest.x", true},
};

// Null for a word no pickup has; names are matched exactly.
constexpr const PickupKind* findPickupKind(std::string_view name) {
    for (const PickupKind& kind : pickupKinds) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}
