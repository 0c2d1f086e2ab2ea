#include "platform/xact/output_step.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/win32/scripted_platform.h"

namespace {

// The mixer renders 10 ms a pass, and the engine's thread updates once every
// 10 ms of its time.
constexpr std::uint64_t passMilliseconds = 10;

struct StepState {
    std::mutex lock;
    std::condition_variable changed;
    bool stepping = false;
    bool ended = false;  // after a step: the mixer renders silence
    std::uint64_t passes = 0;
    std::uint64_t allowed = 0;
    // The engine's thread, asleep until the engine's time reaches wakeAt.
    bool updaterAsleep = false;
    std::uint64_t wakeAt = 0;
    std::uint32_t passSamples = 0;

    std::uint64_t now() const { return passes * passMilliseconds; }
    // Every update due by now is done.
    bool updated() const { return !stepping || (updaterAsleep && wakeAt > now()); }
};

StepState state;

std::uint64_t passesDue() {
    return static_cast<std::uint64_t>(
        std::ceil(virtualClockSeconds() * 1000.0 / double(passMilliseconds) - 1e-9));
}

}  // namespace

// The engine's own time functions, which every timer and wait of it goes
// through: this program's take their place.
extern "C" std::uint32_t FAudio_timems() {
    std::lock_guard guard(state.lock);
    return state.stepping ? static_cast<std::uint32_t>(state.now())
                          : static_cast<std::uint32_t>(SDL_GetTicks64());
}

extern "C" void FAudio_sleep(std::uint32_t milliseconds) {
    std::unique_lock guard(state.lock);
    if (!state.stepping) {
        guard.unlock();
        SDL_Delay(milliseconds);
        return;
    }
    state.updaterAsleep = true;
    state.wakeAt = state.now() + milliseconds;
    state.changed.notify_all();
    state.changed.wait(guard, [] { return !state.stepping || state.now() >= state.wakeAt; });
    state.updaterAsleep = false;
}

bool outputWouldStep() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return inScriptedMode() && driver != nullptr && std::string_view(driver) == "disk";
}

void beginOutputStep() {
    std::lock_guard guard(state.lock);
    state.stepping = true;
    state.ended = false;
    state.passes = 0;
    state.allowed = 0;
    state.updaterAsleep = false;
    state.wakeAt = 0;
}

void setOutputStepFormat(std::uint32_t passFrames, std::uint32_t channels) {
    std::lock_guard guard(state.lock);
    state.passSamples = passFrames * channels;
}

void FAUDIOCALL renderPassInStep(FAudioEngineCallEXT render, FAudio* mixer, float* output, void*) {
    std::unique_lock guard(state.lock);
    state.changed.wait(guard, [] { return !state.stepping || state.passes < state.allowed; });
    state.changed.wait(guard, [] { return state.updated(); });
    if (!state.stepping) {
        const bool silent = state.ended;
        const std::uint32_t samples = state.passSamples;
        guard.unlock();
        render(mixer, output);
        if (silent) {
            std::memset(output, 0, sizeof(float) * samples);
        }
        return;
    }
    guard.unlock();
    render(mixer, output);
    guard.lock();
    ++state.passes;
    state.changed.notify_all();
}

void waitForEngineUpdate() {
    std::unique_lock guard(state.lock);
    state.changed.wait(guard, [] { return state.updated(); });
}

void keepOutputInStep() {
    std::unique_lock guard(state.lock);
    if (!state.stepping) {
        return;
    }
    state.allowed = std::max(state.allowed, passesDue());
    state.changed.notify_all();
    state.changed.wait(guard, [] {
        return !state.stepping || (state.passes >= state.allowed && state.updated());
    });
}

void endOutputStep() {
    keepOutputInStep();
    std::lock_guard guard(state.lock);
    if (state.stepping) {
        state.stepping = false;
        state.ended = true;
        state.changed.notify_all();
    }
}
