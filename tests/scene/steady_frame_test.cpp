// Counts the heap allocations of whole passes of the game, drawing included,
// once the stage has been seen: a steady frame allocates nothing. The global
// allocation functions (all but the aligned ones, which pair among themselves)
// are replaced for this executable alone.
#include <atomic>
#include <cstdlib>
#include <new>

#include "game_in_play.h"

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
