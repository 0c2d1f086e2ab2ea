#include "platform/xact/output_step.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/win32/scripted_platform.h"

namespace {

// The mixer renders 10 ms a pass, and the engine's thread updates once every
// 10 ms of its time.
constexpr std::uint64_t passMilliseconds = 10;

constexpr const char* diskFileVariable = "SDL_DISKAUDIOFILE";
constexpr const char* diskFileDefault = "sdlaudio.raw";  // the driver's own default

struct StepState {
    std::mutex lock;
    std::condition_variable changed;
    bool stepping = false;
    FAudio* owner = nullptr;       // the mixer in step; any other renders freely
    std::uint64_t generation = 0;  // of the step under way, counted from 1
    std::FILE* file = nullptr;     // the passes rendered, as the disk driver writes them
    std::string driverFile;        // where the driver was told to write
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

// The step an update thread belongs to: 0 for a thread that never slept in
// one, which the first step to come claims; an older engine's thread is left
// to the machine's clock.
constexpr std::uint64_t retired = ~std::uint64_t(0);
thread_local std::uint64_t threadStep = 0;

bool inThisStep() {
    if (!state.stepping) {
        return false;
    }
    if (threadStep == 0) {
        threadStep = state.generation;
    }
    return threadStep == state.generation;
}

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
    if (!inThisStep()) {
        guard.unlock();
        SDL_Delay(milliseconds);
        return;
    }
    const std::uint64_t step = state.generation;
    state.updaterAsleep = true;
    state.wakeAt = state.now() + milliseconds;
    state.changed.notify_all();
    state.changed.wait(guard, [step] {
        return !state.stepping || state.generation != step || state.now() >= state.wakeAt;
    });
    if (state.generation == step) {
        state.updaterAsleep = false;
    } else {
        threadStep = retired;
    }
}

bool outputWouldStep() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return inScriptedMode() && driver != nullptr && std::string_view(driver) == "disk";
}

void beginOutputStep(FAudio* mixer) {
    std::lock_guard guard(state.lock);
    if (state.file != nullptr) {
        std::fclose(state.file);  // an older engine's step, which it leaves
    }
    state.owner = mixer;
    ++state.generation;
    const char* path = std::getenv(diskFileVariable);
    state.driverFile = path != nullptr ? path : diskFileDefault;
    state.file = std::fopen(state.driverFile.c_str(), "wb");
    // The driver writes to nowhere while this program writes its file.
    setenv(diskFileVariable, "/dev/null", 1);
    state.stepping = true;
    state.passes = 0;
    state.allowed = 0;
    state.updaterAsleep = false;
    state.wakeAt = 0;
}

void setOutputStepFormat(std::uint32_t passFrames, std::uint32_t channels) {
    std::lock_guard guard(state.lock);
    state.passSamples = passFrames * channels;
    setenv(diskFileVariable, state.driverFile.c_str(), 1);
}

void FAUDIOCALL renderPassInStep(FAudioEngineCallEXT render, FAudio* mixer, float* output, void*) {
    std::unique_lock guard(state.lock);
    state.changed.wait(guard, [mixer] {
        return !state.stepping || mixer != state.owner || state.passes < state.allowed;
    });
    state.changed.wait(guard, [] { return state.updated(); });
    if (!state.stepping || mixer != state.owner) {
        guard.unlock();
        render(mixer, output);
        return;
    }
    guard.unlock();
    render(mixer, output);
    guard.lock();
    if (state.file != nullptr) {
        std::fwrite(output, sizeof(float), state.passSamples, state.file);
    }
    ++state.passes;
    state.changed.notify_all();
}

void waitForEngineUpdate() {
    std::unique_lock guard(state.lock);
    state.changed.wait(guard, [] { return state.updated(); });
}

void keepOutputInStep(FAudio* mixer) {
    std::unique_lock guard(state.lock);
    if (!state.stepping || mixer != state.owner) {
        return;
    }
    state.allowed = std::max(state.allowed, passesDue());
    state.changed.notify_all();
    state.changed.wait(guard, [] {
        return !state.stepping || (state.passes >= state.allowed && state.updated());
    });
}

void endOutputStep(FAudio* mixer) {
    keepOutputInStep(mixer);
    std::lock_guard guard(state.lock);
    if (state.stepping && mixer == state.owner) {
        state.stepping = false;
        if (state.file != nullptr) {
            std::fclose(state.file);
            state.file = nullptr;
        }
        setenv(diskFileVariable, state.driverFile.c_str(), 1);
        state.owner = nullptr;
        state.changed.notify_all();
    }
}
