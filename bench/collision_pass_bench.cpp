// The collision pass over crowded stages of growing size, and a whole world
// update with 1,000 enemies and 1,000 crates. Google Benchmark's complexity
// fit gives the growth in one run, which says more than the times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "entities/entity_type.h"
#include "entities/static_entity.h"
#include "formats/input_script.h"
#include "game/game_world.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"

namespace {

constexpr int spacing = 60;

// One lattice slot every `spacing` units, far enough apart that nothing
// touches and the pass does the same work every time.
std::string slot(int i, int side) {
    return std::to_string((i % side) * spacing) + " " + std::to_string((i / side) * spacing);
}

// About n entities as a stage carries them: of every 20 lattice slots 8 are
// enemy ships, 8 crates, 1 a mine, 1 an island, and 2 are left for cannon balls.
std::string crowdedStage(int n, int side) {
    std::ostringstream enemies, crates, mines, islands;
    for (int i = 0; i < n; ++i) {
        const int kind = i % 20;
        if (kind < 8) {
            enemies << "BasicShipS " << slot(i, side) << " 0 0 none 0\n";
        } else if (kind < 16) {
            crates << "Health " << slot(i, side) << " 0\n";
        } else if (kind == 16) {
            mines << "Mine " << slot(i, side) << " 0\n";
        } else if (kind == 17) {
            const int x = (i % side) * spacing;
            const int z = (i / side) * spacing;
            islands << "island01.x " << x << " " << z << " " << x - 20 << " " << z - 20 << " "
                    << x + 20 << " " << z + 20 << " 0\n";
        }
    }
    // The players wait beyond every enemy's sight.
    const int far = -(side + 10) * spacing;
    return "[Offset]\n0 0\n\n[Enemies]\n" + enemies.str() + "\n[Pickups]\n" + crates.str() +
           "\n[Environment]\n" + mines.str() + "\n[Islands]\n" + islands.str() + "\n[Players]\n" +
           std::to_string(far) + " " + std::to_string(far) + " 0\n" + std::to_string(far + 100) +
           " " + std::to_string(far) + " 0\n\n";
}

// 1,000 enemy ships and 1,000 crates on one lattice.
std::string enemiesAndCratesStage() {
    std::ostringstream stage;
    const int side = 45;
    stage << "[Offset]\n0 0\n\n[Enemies]\n";
    for (int i = 0; i < 1000; ++i) {
        stage << "BasicShipS " << slot(2 * i, side) << " 0 0 none 0\n";
    }
    stage << "\n[Pickups]\n";
    for (int i = 0; i < 1000; ++i) {
        stage << "Health " << slot(2 * i + 1, side) << " 0\n";
    }
    const int far = -(side + 10) * spacing;
    stage << "\n[Players]\n" << far << " " << far << " 0\n" << far + 100 << " " << far << " 0\n\n";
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

std::size_t activeCount(const GameWorld& world) {
    return world.activeEntities().size();
}

void collisionPass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    StageFolder folder(crowdedStage(n, side));
    GameWorld world(nullptr, 800, 600, nullptr);
    for (int i = 18; i < n; i += 20) {
        for (int ball = 0; ball < 2 && i + ball < n; ++ball) {
            StaticEntity* e = world.spawn(BulletType);
            world.applyType("Bullet", e);
            e->setPosition(Vector3(float(((i + ball) % side) * spacing), 0.0f,
                                   float(((i + ball) / side) * spacing)));
        }
    }
    for (auto _ : state) {
        world.runCollisions();
    }
    state.SetComplexityN(n);
    state.counters["entities"] = double(activeCount(world));
    world.teardown();
}

void enemiesAndCratesPass(benchmark::State& state) {
    StageFolder folder(enemiesAndCratesStage());
    GameWorld world(nullptr, 800, 600, nullptr);
    for (auto _ : state) {
        world.runCollisions();
    }
    state.counters["entities"] = double(activeCount(world));
    world.teardown();
}

// The whole update, entities and collisions, on the scripted clock as the
// headless runner drives it.
void enemiesAndCratesUpdate(benchmark::State& state) {
    StageFolder folder(enemiesAndCratesStage());
    InputScript script;
    ScriptError error;
    parseInputScript("", script, error);
    enterScriptedMode(script, 1.0 / 60.0, 1e9);
    {
        GameWorld world(nullptr, 800, 600, nullptr);
        for (auto _ : state) {
            Message message;
            peekMessage(message);
            world.update(1.0f / 60.0f);
        }
        state.counters["entities"] = double(activeCount(world));
        world.teardown();
    }
    leaveScriptedMode();
}

BENCHMARK(collisionPass)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(enemiesAndCratesPass);
BENCHMARK(enemiesAndCratesUpdate);

}  // namespace

BENCHMARK_MAIN();
