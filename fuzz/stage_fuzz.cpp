#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "entities/player.h"
#include "game/game_world.h"

// Each input is a stage file, loaded into one headless world and played for a
// few frames; every entity must stay finite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GameWorld* world = [] {
        const auto folder = std::filesystem::temp_directory_path() / "keelar_stage_fuzz";
        std::filesystem::create_directories(folder / "World");
        std::filesystem::current_path(folder);
        std::ofstream("World/stage1.map") << "[Players]\n0 0 0\n50 0 0\n\n";
        return new GameWorld(nullptr, 800, 600, nullptr);
    }();
    std::ofstream("World/fuzz.map", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    world->loadStage("fuzz.map");
    for (int frame = 0; frame < 4; ++frame) {
        world->update(1.0f / 60.0f);
    }
    for (Player* player : {world->player1(), world->player2()}) {
        const Vector3& p = player->getPosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.z) || !std::isfinite(player->getHealth())) {
            std::abort();
        }
    }
    return 0;
}
