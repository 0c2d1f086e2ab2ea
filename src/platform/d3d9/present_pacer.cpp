#include "platform/d3d9/present_pacer.h"

#include <chrono>
#include <thread>

#include "platform/win32/clock.h"
#include "platform/win32/scripted_input.h"

namespace {

// A replay at real speed keeps to the machine's clock, not the script's.
std::int64_t paceClock() {
    if (scriptedAtRealSpeed()) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    return performanceCounter();
}

}  // namespace

void PresentPacer::pace() {
    const bool machineClock = scriptedAtRealSpeed();
    const std::int64_t frequency = machineClock ? 1'000'000'000 : performanceFrequency();
    const std::int64_t period = frequency / passesPerSecond;
    const std::int64_t now = paceClock();
    if (started_ && frequency > 0 && now - last_ < period && now >= last_) {
        const double seconds = double(period - (now - last_)) / double(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    last_ = paceClock();
    started_ = true;
}
