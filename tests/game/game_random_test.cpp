#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game_random.h"

namespace {

// The game's runs were made on the C library's rand(): for every seed, the
// world's generator must draw the very same numbers, or every recorded run
// would play differently. The library is the oracle here.
TEST(GameRandom, DrawsWhatTheCLibraryDrawsForTheSameSeed) {
    for (unsigned seed :
         {0u, 1u, 2u, 7u, 12345u, 1175411100u, 2147483647u, 2147483648u, 4294967295u}) {
        GameRandom random(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << ", draw " << i;
        }
    }
}

TEST(GameRandom, ReseedingStartsTheSequenceAgain) {
    GameRandom random(99);
    const int first = random.next();
    random.next();
    random.reseed(99);
    EXPECT_EQ(random.next(), first);
    GameRandom other(1);
    other.reseed(0);
    EXPECT_EQ(other.next(), GameRandom(1).next()) << "seed 0 counts as 1";
}

}  // namespace
