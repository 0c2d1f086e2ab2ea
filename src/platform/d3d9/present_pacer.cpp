#include "platform/d3d9/present_pacer.h"

#include <chrono>
#include <thread>

#include "platform/win32/clock.h"

void PresentPacer::pace() {
    const std::int64_t frequency = performanceFrequency();
    const std::int64_t period = frequency / passesPerSecond;
    const std::int64_t now = performanceCounter();
    if (started_ && frequency > 0 && now - last_ < period && now >= last_) {
        const double seconds = double(period - (now - last_)) / double(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    last_ = performanceCounter();
    started_ = true;
}
