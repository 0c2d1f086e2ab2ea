#include "game/entity_ids.h"

#include <limits>

namespace {

int following(int id) {
    return id == std::numeric_limits<int>::max() ? 1 : id + 1;
}

}  // namespace

int EntityIds::next(const std::map<int, StaticEntity*>& registered) {
    while (next_ == 0 || registered.contains(next_)) {
        next_ = following(next_);
    }
    const int id = next_;
    next_ = following(id);
    return id;
}
