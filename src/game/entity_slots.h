#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

class StaticEntity;

// Where each pooled entity sits and which entries spawn may hand out again,
// so that spawn takes the first inactive entry of a code without walking the
// pool. Pickups are kept apart by code. Bosses are never handed out again
// within a stage; the entries they left become free at the next stage change,
// and spawn builds a new boss in such an entry, so reloading a stage does not
// grow the pool.
class EntitySlots {
  public:
    // A new entry made for the spawn code at this index of its pool.
    void placed(const StaticEntity& entity, int code, std::size_t index);
    // The entity left the id map.
    void released(const StaticEntity& entity);
    // The stage is being replaced: the bosses' entries become free.
    void stageChanged();
    // The lowest free index of the pool serving the code, taken out; false
    // when there is none.
    bool takeFirst(int code, std::size_t& index);
    // The entity is about to be deleted.
    void forget(const StaticEntity& entity);
    void clear();

  private:
    struct Slot {
        int code = 0;
        std::size_t index = 0;
    };
    using MinHeap = std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>;
    static std::size_t heapOf(int code);

    std::unordered_map<const StaticEntity*, Slot> slots_;
    // By spawn code; the bosses share the unused code 0.
    std::array<MinHeap, 23> free_;
    std::vector<std::size_t> bossesGone_;
};
