#pragma once

#include <string>

#include "texture_catalogue.h"

// The crates a player collects, each a cube with its own colour and one big
// picture on every face that shows above the water.
enum class CrateKind { Health, Stamina, Ammo, Random, Shotgun, Flamethrower, FlameCannon, Ram };

struct CrateLook {
    CrateKind kind;
    const char* model;
    const char* texture;
};

inline constexpr CrateLook crateLooks[] = {
    {CrateKind::Health, "health_crate.x", "Textures/health_crate.dds"},
    {CrateKind::Stamina, "stamina_crate.x", "Textures/stamina_crate.dds"},
    {CrateKind::Ammo, "ammo_crate.x", "Textures/ammo_crate.dds"},
    {CrateKind::Random, "random_crate.x", "Textures/random_crate.dds"},
    {CrateKind::Shotgun, "shotgun_crate.x", "Textures/shotgun_crate.dds"},
    {CrateKind::Flamethrower, "flamethrower_crate.x", "Textures/flamethrower_crate.dds"},
    {CrateKind::FlameCannon, "flamecannon_crate.x", "Textures/flamecannon_crate.dds"},
    {CrateKind::Ram, "ram_crate.x", "Textures/ram_crate.dds"},
};

void addCrateTextures(TextureList& out);
