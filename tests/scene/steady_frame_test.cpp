// Counts the heap allocations of whole passes of the game, drawing included,
// once the stage has been seen: a steady frame allocates nothing. The global
// allocation functions (all but the aligned ones, which pair among themselves)
// are replaced for this executable alone.
#include <atomic>
#include <cstdlib>
#include <new>

#include "entities/player.h"
#include "game/game_world.h"
#include "game_in_play.h"
#include "render/particles.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST_F(GameInPlay, AWholePassWithDrawingAllocatesNothing) {
    passes(120);
    ModelManager::instance().resetDrawCounts();
    allocations = 0;
    counting = true;
    passes(60);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // The passes counted did draw the world.
    EXPECT_GT(ModelManager::instance().drawCounts().drawn, 60);
}

}  // namespace

namespace {

// Every kind of particle, shown each pass around both ships and drawn from a
// pool that is already full. (The shots themselves are left out of the count:
// each one enters the world's id map.)
TEST_F(GameInPlay, APassFullOfParticlesAllocatesNothing) {
    GameWorld& world = *app->gameWorld();
    WorldEffects& effects = world.effects();
    const auto showingPasses = [&](int count) {
        for (int pass = 0; pass < count; ++pass) {
            for (Player* ship : {world.player1(), world.player2()}) {
                const Vector3 at = ship->getPosition() + Vector3{0, 8, 0};
                const Vector3 side = ship->getOrientation().right();
                for (ShotLook look :
                     {ShotLook::Ball, ShotLook::FireBall, ShotLook::Pellet, ShotLook::Flame}) {
                    effects.shotFired(look, at, side);
                    effects.shotFlying(look, at + side * 30.0f, side);
                    effects.shotFell(look, at + side * 150.0f);
                    effects.shotStruck(look, at - side * 30.0f);
                }
            }
            app->runPass();
        }
    };
    showingPasses(120);
    allocations = 0;
    counting = true;
    showingPasses(60);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(effects.particles().liveCount(), ParticleSystem::capacity / 2) << "a full pool";
}

}  // namespace
