#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Summary of per-pass real times, in seconds.
struct FrameStats {
    std::size_t count = 0;
    double mean = 0.0;
    double median = 0.0;
    // Nearest rank: the smallest sample at or above 99 % of them.
    double p99 = 0.0;
    double max = 0.0;
    // Frames per second at the mean; 0 when nothing was measured.
    double perSecond = 0.0;
};

FrameStats summariseFrameTimes(std::vector<double> seconds);

// One line: "<label>: N passes, mean .. ms, median .. ms, p99 .. ms, max .. ms, .. fps".
std::string formatFrameStats(const std::string& label, const FrameStats& stats);

// One line for the whole run on the real clock, outputs and all:
// "wall: N passes in .. s, .. fps".
std::string formatWallTime(std::int64_t passes, double seconds);
