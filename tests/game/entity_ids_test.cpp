#include "game/entity_ids.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace {

constexpr int largest = std::numeric_limits<int>::max();

}  // namespace

// Ids skip 0 and the registered ones, and after the largest go on from 1
// instead of overflowing.
TEST(EntityIds, SkipZeroAndRegisteredIdsAndGoOnFromOneAfterTheLargest) {
    const struct {
        const char* name;
        int first;
        std::vector<int> registered;
        std::vector<int> handedOut;
    } cases[] = {
        {"from the start", 1, {}, {1, 2, 3}},
        {"past registered ones", 1, {2, 3, 5}, {1, 4, 6}},
        {"over the largest", largest - 1, {}, {largest - 1, largest, 1, 2}},
        {"over the largest onto registered ones", largest, {largest, 1, 2}, {3, 4}},
        {"from 0", 0, {}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, StaticEntity*> registered;
        for (int id : c.registered) {
            registered[id] = nullptr;
        }
        EntityIds ids(c.first);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.handedOut.size(); ++i) {
            got.push_back(ids.next(registered));
        }
        EXPECT_EQ(got, c.handedOut);
    }
}
