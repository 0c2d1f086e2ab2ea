#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "frame_stats.h"

namespace {

TEST(FrameStats, OddAndEvenCountsAndUnsortedInput) {
    const FrameStats odd = summariseFrameTimes({0.004, 0.001, 0.010});
    EXPECT_EQ(odd.count, 3u);
    EXPECT_DOUBLE_EQ(odd.mean, 0.005);
    EXPECT_DOUBLE_EQ(odd.median, 0.004);
    EXPECT_DOUBLE_EQ(odd.p99, 0.010);
    EXPECT_DOUBLE_EQ(odd.max, 0.010);
    EXPECT_DOUBLE_EQ(odd.perSecond, 200.0);

    const FrameStats even = summariseFrameTimes({0.004, 0.002, 0.001, 0.003});
    EXPECT_DOUBLE_EQ(even.median, 0.0025);
}

TEST(FrameStats, NinetyNinthPercentileIsTheNearestRank) {
    // 1..200 ms shuffled: rank ceil(0.99 * 200) = 198.
    std::vector<double> samples;
    for (int i = 1; i <= 200; ++i) {
        samples.push_back(i / 1000.0);
    }
    std::shuffle(samples.begin(), samples.end(), std::mt19937(7));
    const FrameStats stats = summariseFrameTimes(samples);
    EXPECT_DOUBLE_EQ(stats.p99, 0.198);
    EXPECT_DOUBLE_EQ(stats.max, 0.200);
    EXPECT_DOUBLE_EQ(stats.median, 0.1005);

    EXPECT_DOUBLE_EQ(summariseFrameTimes({0.5}).p99, 0.5);
}

TEST(FrameStats, NothingMeasuredSaysSo) {
    const FrameStats none = summariseFrameTimes({});
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(formatFrameStats("draw", none), "draw: not measured");
    EXPECT_EQ(formatFrameStats("update", summariseFrameTimes({0.002, 0.002})),
              "update: 2 passes, mean 2.000 ms, median 2.000 ms, p99 2.000 ms, max 2.000 ms, "
              "500.0 fps");
}

TEST(FrameStats, WallTimeGivesPassesPerSecond) {
    EXPECT_EQ(formatWallTime(600, 4.0), "wall: 600 passes in 4.000 s, 150.0 fps");
    EXPECT_EQ(formatWallTime(0, 0.0), "wall: 0 passes in 0.000 s, 0.0 fps");
}

}  // namespace
