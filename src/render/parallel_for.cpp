#include "render/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    // A few threads take most of the gain for the files a stage loads, and
    // leave the machine's other cores to the sound and video threads.
    constexpr unsigned mostThreads = 4;
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, mostThreads);
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < std::min(cores, count); ++i) {
        helpers.emplace_back(drain);
    }
    drain();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}
