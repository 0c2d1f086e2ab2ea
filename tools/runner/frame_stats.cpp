#include "frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

FrameStats summariseFrameTimes(std::vector<double> seconds) {
    FrameStats stats;
    stats.count = seconds.size();
    if (seconds.empty()) {
        return stats;
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    stats.mean = total / static_cast<double>(n);
    stats.median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    stats.p99 = seconds[std::max<std::size_t>(rank, 1) - 1];
    stats.max = seconds.back();
    stats.perSecond = stats.mean > 0.0 ? 1.0 / stats.mean : 0.0;
    return stats;
}

std::string formatFrameStats(const std::string& label, const FrameStats& stats) {
    if (stats.count == 0) {
        return label + ": not measured";
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: %zu passes, mean %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms, "
                  "%.1f fps",
                  label.c_str(), stats.count, stats.mean * 1000.0, stats.median * 1000.0,
                  stats.p99 * 1000.0, stats.max * 1000.0, stats.perSecond);
    return line;
}

std::string formatWallTime(std::int64_t passes, double seconds) {
    const double perSecond = seconds > 0.0 ? double(passes) / seconds : 0.0;
    char line[128];
    std::snprintf(line, sizeof line, "wall: %lld passes in %.3f s, %.1f fps",
                  static_cast<long long>(passes), seconds, perSecond);
    return line;
}
