#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "entities/entity_type.h"
#include "entities/player.h"
#include "fuzz_check.h"
#include "game/game_world.h"
#include "game_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& stageFolder() {
    static const fs::path folder = [] {
        const fs::path root = makeGameFolder("stage");
        fs::create_directories(root / "World");
        std::ofstream(root / "World/stage1.map") << "[Players]\n0 0 0\n50 0 0\n\n";
        return root / "World";
    }();
    return folder;
}

void writeStage(const char* name, std::string_view text) {
    std::ofstream(stageFolder() / name, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every active entity, the players whether active or not.
void requireFiniteStates(const GameWorld& world) {
    std::vector<StaticEntity*> entities{world.player1(), world.player2()};
    for (const auto& [id, entity] : world.activeEntities()) {
        entities.push_back(entity);
    }
    for (StaticEntity* entity : entities) {
        require(finite(entity->getPosition()), "an entity's position is not finite");
        const int type = entity->getType();
        if (isBuildingType(type)) {
            require(std::isfinite(static_cast<Building*>(entity)->getHealth()),
                    "a building's health is not finite");
        } else if (isShipType(type) || type == BulletType) {
            auto* moving = static_cast<DynamicEntity*>(entity);
            require(finite(moving->getVelocity()), "a ship's or ball's velocity is not finite");
            require(std::isfinite(moving->getHealth()), "a ship's or ball's health is not finite");
        }
    }
}

void play(GameWorld& world, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        world.update(1.0f / 60.0f);
        requireFiniteStates(world);
    }
}

// The middles of the transitions still open, the first few of them.
std::vector<Vector3> openTransitions(const GameWorld& world) {
    std::vector<Vector3> places;
    for (const auto& [id, entity] : world.activeEntities()) {
        if (entity->getType() == TransitionType && !entity->isInactive() && places.size() < 4) {
            const EntityBounds box = entity->getBounds();
            places.push_back(entity->getPosition() + (box.boxMin + box.boxMax) * 0.5f);
        }
    }
    return places;
}

}  // namespace

// Each input is a stage, then optionally a NUL byte and a second stage, which
// the first reaches by a transition to "next.map". The first is loaded into
// a headless world and played; then the players are put on each of its open
// transitions in turn until one loads another stage, which is played too.
// Every entity must stay finite throughout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    writeStage("fuzz.map", input.substr(0, split));
    writeStage("next.map", input.substr(std::min(split + 1, input.size())));
    // A world of its own: pools only grow, so one kept across inputs would
    // make each input's run depend on all before it.
    const auto world = std::make_unique<GameWorld>(nullptr, 800, 600, nullptr);
    world->loadStage("fuzz.map");
    play(*world, 4);
    for (const Vector3& place : openTransitions(*world)) {
        if (world->stageName() != "fuzz.map") {
            break;
        }
        // Both, as the leash would pull one alone back to the other.
        world->player1()->setPosition(place);
        world->player2()->setPosition(place);
        play(*world, 2);
    }
    play(*world, 4);
    return 0;
}
