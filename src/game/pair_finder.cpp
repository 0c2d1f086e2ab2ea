#include "game/pair_finder.h"

#include <algorithm>
#include <cmath>

#include "entities/static_entity.h"

namespace {

// Pools this small are cheaper to walk than to index.
constexpr std::size_t smallPool = 8;

}  // namespace

void PairFinder::startPass(EntityPools& pools, BroadPhase broadPhase) {
    pools_ = &pools;
    broadPhase_ = broadPhase;
    for (auto& kind : indices_) {
        for (Index& index : kind) {
            index.built = false;
        }
    }
}

PairFinder::Index& PairFinder::indexOf(PoolKind kind, Footprint footprint) {
    return indices_[static_cast<std::size_t>(kind)][footprint == Footprint::Circle ? 0 : 1];
}

Candidates PairFinder::find(PoolKind inner, Footprint footprint, const StaticEntity& outer,
                            std::size_t from, float margin) {
    const EntityPool& pool = (*pools_)[inner];
    if (broadPhase_ == BroadPhase::EveryPair || pool.size() <= smallPool) {
        return {nullptr, std::min(from, pool.size()), pool.size()};
    }
    Index& index = indexOf(inner, footprint);
    if (!index.built || index.revision != pools_->revision ||
        index.grid.indexedSize() != pool.size() || index.grid.isWorn()) {
        index.grid.build(pool, footprint);
        index.built = true;
        index.revision = pools_->revision;
    }
    const Vector3& at = outer.getPosition();
    index.grid.candidates(pool, at.x, at.z, std::fabs(outer.getBounds().radius) + margin, from,
                          found_);
    return {&found_};
}

void PairFinder::touched(PoolKind kind, std::size_t index) {
    for (Footprint footprint : {Footprint::Circle, Footprint::Box}) {
        if (Index& i = indexOf(kind, footprint); i.built) {
            i.grid.update((*pools_)[kind], index);
        }
    }
}
