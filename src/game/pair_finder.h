#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity_pools.h"
#include "game/footprint_grid.h"

// How the collision pass finds the pairs it tests; both make the same calls in
// the same order. EveryPair tests each pair and is what the grid is held to.
enum class BroadPhase { Grid, EveryPair };

// Indices into an inner pool, in increasing order: those listed, or with no
// list every index in [from, end).
struct Candidates {
    const std::vector<std::size_t>* listed = nullptr;
    std::size_t from = 0;
    std::size_t end = 0;

    std::size_t size() const { return listed ? listed->size() : end - from; }
    std::size_t operator[](std::size_t n) const { return listed ? (*listed)[n] : from + n; }
};

// The members of an inner pool that an outer circle may touch, in pool order,
// from one grid per pool and footprint. A grid is built when a pass first asks
// for it and again whenever the pools' revision moves.
class PairFinder {
  public:
    void startPass(EntityPools& pools, BroadPhase broadPhase);
    // Margin widens the outer circle: the candidates then hold while it moves
    // that far.
    Candidates find(PoolKind inner, Footprint footprint, const StaticEntity& outer,
                    std::size_t from, float margin = 0.0f);
    // A touching pair's members may have moved or changed shape.
    void touched(PoolKind kind, std::size_t index);

  private:
    struct Index {
        FootprintGrid grid;
        bool built = false;
        std::uint64_t revision = 0;
    };
    Index& indexOf(PoolKind kind, Footprint footprint);

    EntityPools* pools_ = nullptr;
    BroadPhase broadPhase_ = BroadPhase::Grid;
    std::array<std::array<Index, 2>, poolCount> indices_;
    std::vector<std::size_t> found_;
};
