// The collision pass over crowded stages of growing size. Google Benchmark's
// complexity fit gives the growth in one run, which says more than the times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "entities/entity_type.h"
#include "entities/static_entity.h"
#include "game/game_world.h"

namespace {

// n enemy ships, n/2 mines and n/4 islands, spaced so that nothing touches and
// the pass does the same work every time.
std::string crowdedStage(int n) {
    std::ostringstream stage;
    stage << "[Offset]\n0 0\n\n[Enemies]\n";
    for (int i = 0; i < n; ++i) {
        stage << "BasicShipS " << (i % 16) * 100 << " " << -500 - (i / 16) * 100 << " 0 0 none 0\n";
    }
    stage << "\n[Environment]\n";
    for (int i = 0; i < n / 2; ++i) {
        stage << "Mine " << (i % 16) * 100 << " " << 1000 + (i / 16) * 100 << " 0\n";
    }
    stage << "\n[Islands]\n";
    for (int i = 0; i < n / 4; ++i) {
        const int x = -2000 - (i % 8) * 200;
        const int z = (i / 8) * 200;
        stage << "island01.x " << x << " " << z << " " << x - 50 << " " << z - 50 << " " << x + 50
              << " " << z + 50 << " 0\n";
    }
    stage << "\n[Players]\n0 0 0\n100 0 0\n\n";
    return stage.str();
}

// The game reads "World/stage1.map" from its working folder.
class StageFolder {
  public:
    explicit StageFolder(const std::string& stage)
        : previous_(std::filesystem::current_path()),
          folder_(std::filesystem::temp_directory_path() / "keelar-collision-bench") {
        std::filesystem::create_directories(folder_ / "World");
        std::ofstream(folder_ / "World" / "stage1.map") << stage;
        std::filesystem::current_path(folder_);
    }
    ~StageFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

void collisionPass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    StageFolder folder(crowdedStage(n));
    GameWorld world(nullptr, 800, 600, nullptr);
    // As many cannon balls, in a row of their own.
    for (int i = 0; i < n; ++i) {
        StaticEntity* ball = world.spawn(BulletType);
        world.applyType("Bullet", ball);
        ball->setPosition(Vector3(static_cast<float>(i) * 10.0f, 0.0f, 3000.0f));
    }
    for (auto _ : state) {
        world.runCollisions();
    }
    state.SetComplexityN(n);
    world.teardown();
}

BENCHMARK(collisionPass)->RangeMultiplier(2)->Range(16, 512)->Complexity();

}  // namespace

BENCHMARK_MAIN();
