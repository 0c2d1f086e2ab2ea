#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/d3d9/present_pacer.h"

namespace {

// The pacer on a clock of its own, where a millisecond is 60 counts.
constexpr std::int64_t frequency = 60'000;
constexpr std::int64_t period = frequency / PresentPacer::passesPerSecond;
constexpr std::int64_t ms = frequency / 1000;

// A loop that works, waits as the pacer says (oversleeping by a fixed time),
// then presents; some passes take longer.
struct Loop {
    std::int64_t work = 5 * ms;
    std::int64_t oversleep = 0;
    std::vector<std::pair<int, std::int64_t>> overruns;  // pass, extra work
};

std::vector<std::int64_t> presentTimes(const Loop& loop, int passes) {
    PresentPacer pacer;
    std::int64_t now = 1'000'000;
    std::vector<std::int64_t> presents;
    for (int pass = 0; pass < passes; ++pass) {
        now += loop.work;
        for (const auto& [at, extra] : loop.overruns) {
            now += at == pass ? extra : 0;
        }
        const std::int64_t wait = pacer.waitAt(now, frequency);
        EXPECT_GE(wait, 0);
        EXPECT_LE(wait, period);
        now += wait > 0 ? wait + loop.oversleep : 0;
        presents.push_back(now);
    }
    return presents;
}

TEST(PresentPacer, PresentsKeepToTheScheduleAndCatchUpAfterAnOverrun) {
    struct Case {
        const char* name;
        Loop loop;
        std::set<int> late;  // the presents an overrun makes late
    };
    const Case cases[] = {
        {"steady", {}, {}},
        {"every sleep a millisecond too long", {5 * ms, 1 * ms, {}}, {}},
        {"one pass 30 ms long", {5 * ms, 0, {{100, 30 * ms}}}, {100, 101}},
        {"overruns now and then",
         {5 * ms, 0, {{50, 14 * ms}, {51, 14 * ms}, {300, 20 * ms}}},
         {50, 51, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int64_t> presents = presentTimes(c.loop, 600);
        for (int i = 1; i < int(presents.size()); ++i) {
            const std::int64_t due = presents[0] + i * period + c.loop.oversleep;
            if (c.late.count(i) != 0) {
                EXPECT_GT(presents[i], due) << "present " << i;
            } else {
                ASSERT_EQ(presents[i], due) << "present " << i;
            }
        }
    }
}

TEST(PresentPacer, AfterALongStallTheScheduleStartsAgainInsteadOfRushing) {
    Loop loadingAStage;
    loadingAStage.overruns = {{100, 2000 * ms}};
    const std::vector<std::int64_t> presents = presentTimes(loadingAStage, 200);
    for (int i = 101; i < int(presents.size()); ++i) {
        ASSERT_EQ(presents[i] - presents[i - 1], period) << "present " << i;
    }
}

TEST(PresentPacer, OnAClockThatMovesAWholePassAtATimeNothingWaits) {
    PresentPacer pacer;
    for (std::int64_t pass = 0; pass < 300; ++pass) {
        ASSERT_EQ(pacer.waitAt(pass * period, frequency), 0) << "pass " << pass;
    }
}

}  // namespace
