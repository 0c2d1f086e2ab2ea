#include "app/frame_timer.h"

#include "platform/win32/clock.h"

FrameTimer::FrameTimer() : frequency_(performanceFrequency()) {}

void FrameTimer::start() {
    startCount_ = performanceCounter();
}

float FrameTimer::elapsed() {
    currentCount_ = performanceCounter();
    return static_cast<float>(static_cast<long double>(currentCount_ - startCount_) /
                              static_cast<long double>(frequency_));
}

std::int64_t FrameTimer::lastReadingNanoseconds() const {
    constexpr std::int64_t perSecond = 1'000'000'000;
    return currentCount_ / frequency_ * perSecond +
           currentCount_ % frequency_ * perSecond / frequency_;
}
