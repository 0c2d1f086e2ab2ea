#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "entities/static_entity.h"

// The game world's pools, in field order. Entries are only appended during a
// game, so index walks see entities added while they run.
enum class PoolKind : std::size_t {
    Players,
    Gates,
    Enemies,
    Projectiles,
    Hazards,
    Buildings,
    Obstacles,
    Transitions,
    Scenery,
    PickupsAndBosses,
};
inline constexpr std::size_t poolCount = 10;

using EntityPool = std::vector<std::unique_ptr<StaticEntity>>;

struct EntityPools {
    std::array<EntityPool, poolCount> pools;
    // Moves whenever entities may have been added, placed or reshaped by
    // anything but their own collide calls: a spawn, a template, a stage. The
    // collision pass indexes the pools afresh when it has moved.
    std::uint64_t revision = 0;

    EntityPool& operator[](PoolKind kind) { return pools[static_cast<std::size_t>(kind)]; }
    const EntityPool& operator[](PoolKind kind) const {
        return pools[static_cast<std::size_t>(kind)];
    }
};
