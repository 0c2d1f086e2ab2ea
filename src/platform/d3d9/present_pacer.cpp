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

std::int64_t paceFrequency() {
    return scriptedAtRealSpeed() ? 1'000'000'000 : performanceFrequency();
}

}  // namespace

std::int64_t PresentPacer::waitAt(std::int64_t now, std::int64_t frequency) {
    const std::int64_t period = frequency / passesPerSecond;
    if (started_ && period > 0) {
        ++presents_;
        // Whole seconds apart, so that the fraction of a count a period
        // carries never adds up.
        due_ = origin_ + presents_ / passesPerSecond * frequency +
               presents_ % passesPerSecond * frequency / passesPerSecond;
        // Early by more than a period, the clock ran back or stood still
        // while the pacer waited: the schedule starts again as when far behind.
        if (now >= due_ - period && now - due_ <= mostBehind * period) {
            return now < due_ ? due_ - now : 0;
        }
    }
    started_ = period > 0;
    origin_ = now;
    presents_ = 0;
    return 0;
}

void PresentPacer::pace(void (*settle)()) {
    const std::int64_t frequency = paceFrequency();
    if (waitAt(paceClock(), frequency) == 0) {
        return;
    }
    settle();
    const std::int64_t left = due_ - paceClock();
    if (left > 0) {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(double(left) / double(frequency)));
    }
}
