#include "game/entity_slots.h"

#include "entities/entity_type.h"
#include "game/entity_factory.h"

namespace {

bool isBossCode(int code) {
    return code == FortressType || code == PotshotType || code == OverboardType ||
           code == IncinerateType;
}

}  // namespace

std::size_t EntitySlots::heapOf(int code) {
    return isBossCode(code) ? 0 : static_cast<std::size_t>(code);
}

void EntitySlots::placed(const StaticEntity& entity, int code, std::size_t index) {
    slots_[&entity] = {code, index};
}

void EntitySlots::released(const StaticEntity& entity) {
    const auto found = slots_.find(&entity);
    SpawnRule rule;
    if (found == slots_.end() || !spawnRuleFor(found->second.code, rule)) {
        return;
    }
    const Slot& slot = found->second;
    if (rule.reusable) {
        free_[heapOf(slot.code)].push(slot.index);
    } else if (isBossCode(slot.code)) {
        bossesGone_.push_back(slot.index);
    }
}

void EntitySlots::stageChanged() {
    for (std::size_t index : bossesGone_) {
        free_[heapOf(FortressType)].push(index);
    }
    bossesGone_.clear();
}

bool EntitySlots::takeFirst(int code, std::size_t& index) {
    if (code < 0 || static_cast<std::size_t>(code) >= free_.size()) {
        return false;
    }
    MinHeap& heap = free_[heapOf(code)];
    if (heap.empty()) {
        return false;
    }
    index = heap.top();
    heap.pop();
    return true;
}

void EntitySlots::forget(const StaticEntity& entity) {
    slots_.erase(&entity);
}

void EntitySlots::clear() {
    slots_.clear();
    free_ = {};
    bossesGone_.clear();
}
