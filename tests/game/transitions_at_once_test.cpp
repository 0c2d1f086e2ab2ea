#include <gmock/gmock.h>

#include <array>
#include <string>

#include "world_fixture.h"

namespace {

// Three exits over the origin, where a stage without [Players] starts both
// ships: the first fires, the load puts the other two back at later entries
// of the pool, where the collision pass meets them again in the same frame.
std::string exitsAtTheOrigin(const std::string& next) {
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        lines += "[Transitions]\n-30 -30 30 30 0 " + next + "\n\n";
    }
    return lines;
}

// A boss, a mine and a crate: a stage that grows the pools if a reload does
// not take back the entries the last load left.
const std::string furniture =
    "[Bosses]\nFortress 2000 2000 0 0\n\n"
    "[Environment]\nMine 1500 1500 0\n\n"
    "[Pickups]\nHealth 1600 1600 0\n\n";

const std::string bothAtTheOrigin = "[Players]\n0 0 0\n10 0 0\n\n";

// What the players do before the frames counted.
enum class Before { Nothing, SailIntoTheExitThenSinkBoth };

struct Case {
    const char* name;
    std::string stage1;
    std::string stage2;
    Before before;
    const char* stageReached;
    // Stage loads in each frame, told by the ids they hand out.
    int loadsPerFrame;
    // The stderr lines of the whole run, each by a part of it.
    std::vector<std::string> told;
};

std::string coversBoth(const char* stage, int line) {
    return std::string("World/") + stage + ":" + std::to_string(line) +
           ": [Transitions] line: its box covers player 1 and 2's start";
}

}  // namespace

class TransitionsAtOnce : public WorldFixture {
  protected:
    std::array<std::size_t, poolCount> poolSizes() const {
        std::array<std::size_t, poolCount> sizes{};
        for (std::size_t k = 0; k < poolCount; ++k) {
            sizes[k] = world->pool(static_cast<PoolKind>(k)).size();
        }
        return sizes;
    }
    int mineId() const {
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == HazardType) {
                return id;
            }
        }
        return 0;
    }
};

TEST_F(TransitionsAtOnce, LoadAsDesignedAndNeitherHangNorGrow) {
    const Case cases[] = {
        {"hand on at once",
         "[Transitions]\n-30 -30 30 30 0 stage2.map\n\n" + furniture + playersOnly(0, 0, 100, 0),
         furniture + playersOnly(0, -3000, 100, -3000),
         Before::Nothing,
         "stage2.map",
         0,
         {"World/stage1.map:2: [Transitions] line: its box covers player 1's start, so "
          "\"stage2.map\" loads the moment the players are there"}},
        {"restart inside the exit of a stage without [Players]",
         "[Transitions]\n470 470 530 530 0 stage2.map\n\n" + furniture + playersOnly(0, 0, 100, 0),
         "[Transitions]\n-30 -30 30 30 0 stage1.map\n\n" + furniture,
         Before::SailIntoTheExitThenSinkBoth,
         "stage1.map",
         0,
         {coversBoth("stage2.map", 2) +
          ", so \"stage1.map\" loads the moment the players are there"}},
        {"a stage that names itself",
         exitsAtTheOrigin("stage1.map") + furniture + bothAtTheOrigin,
         "",
         Before::Nothing,
         "stage1.map",
         1,
         {coversBoth("stage1.map", 2), coversBoth("stage1.map", 5), coversBoth("stage1.map", 8),
          "World/stage1.map: loads again in the pass that loaded it: it waits for the next "
          "pass, once a pass at most"}},
        {"A -> B -> A",
         exitsAtTheOrigin("stage2.map") + furniture + bothAtTheOrigin,
         exitsAtTheOrigin("stage1.map") + furniture,
         Before::Nothing,
         "stage1.map",
         2,
         {coversBoth("stage1.map", 2), coversBoth("stage1.map", 5), coversBoth("stage1.map", 8),
          coversBoth("stage2.map", 2), coversBoth("stage2.map", 5), coversBoth("stage2.map", 8),
          "World/stage2.map: loads again in the pass that loaded it"}},
    };
    constexpr int frames = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScript("");
        writeStage("stage2.map", c.stage2);
        ::testing::internal::CaptureStderr();
        start(c.stage1);
        if (c.before == Before::SailIntoTheExitThenSinkBoth) {
            p1().setPosition({500, 0, 500});
            p2().setPosition({500, 0, 500});
            frame();
            ASSERT_EQ(world->stageName(), "stage2.map");
            p1().deactivate();
            p2().deactivate();
        }
        frame();
        const auto sizes = poolSizes();
        const int firstMine = mineId();
        for (int i = 1; i < frames; ++i) {
            frame();
        }
        const std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(world->stageName(), c.stageReached);
        EXPECT_EQ(mineId(), firstMine + (frames - 1) * c.loadsPerFrame * 6)
            << "a load hands out six ids: three exits, a boss, a mine and a crate";
        EXPECT_EQ(poolSizes(), sizes) << "every load after the first reuses the entries";
        for (const std::string& line : c.told) {
            EXPECT_THAT(err, ::testing::HasSubstr(line));
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), std::ptrdiff_t(c.told.size())) << err;
        EXPECT_FALSE(p1().isInactive());
        EXPECT_FALSE(p2().isInactive());
        world->teardown();
        world.reset();
        leaveScriptedMode();
    }
}
