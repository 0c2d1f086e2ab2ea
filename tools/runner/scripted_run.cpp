#include "scripted_run.h"

#include <chrono>
#include <limits>
#include <thread>

#include "app/application.h"
#include "debug/state_dump.h"
#include "platform/d3d9/device.h"
#include "platform/files/report.h"
#include "platform/win32/scripted_platform.h"
#include "render/screenshot.h"

namespace {

using RealClock = std::chrono::steady_clock;

double secondsSince(RealClock::time_point start) {
    return std::chrono::duration<double>(RealClock::now() - start).count();
}

constexpr double afterAnyTime = std::numeric_limits<double>::infinity();

bool anyDue(const std::vector<TimedOutput>& outputs, const std::vector<bool>& written,
            double clock) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!written[i] && outputs[i].seconds <= clock) {
            return true;
        }
    }
    return false;
}

}  // namespace

ScriptedRun::ScriptedRun(const RunnerOptions& options, double untilSeconds)
    : options_(options),
      until_(untilSeconds),
      dumpWritten_(options.dumpsAt.size(), false),
      shotWritten_(options.shotsAt.size(), false) {}

void ScriptedRun::takeIntroShots(Device& device) {
    introShotsOk_ = writeDueShots(&device, virtualClockSeconds()) && introShotsOk_;
}

bool ScriptedRun::run(Application& app) {
    const RealClock::time_point start = RealClock::now();
    bool ok = introShotsOk_;
    app_ = &app;
    app.setPassObserver(this);
    const auto step = std::chrono::duration_cast<RealClock::duration>(
        std::chrono::duration<double>(options_.step));
    RealClock::time_point due = start;
    while (!app.isQuitSet() && virtualClockSeconds() < until_) {
        if (options_.realTime) {
            // A pass a step of the machine's clock, as the game's pacing keeps it.
            due += step;
            std::this_thread::sleep_until(due);
        }
        app.runPass();
        // The shots show the frame drawn this pass; the dumps the state after it.
        ok = writeDueOutputs(app, lastDrawClock_, virtualClockSeconds()) && ok;
    }
    app.setPassObserver(nullptr);
    realSeconds_ = secondsSince(start);
    // What was asked for a time the run never reached shows how it ended,
    // drawn now if the last pass was not.
    if (!drewLastPass_ && anyDue(options_.shotsAt, shotWritten_, afterAnyTime)) {
        app.renderFrame();
    }
    ok = writeDueOutputs(app, afterAnyTime, afterAnyTime) && ok;
    if (!options_.dumpPath.empty()) {
        ok = writeDump(app, options_.dumpPath) && ok;
    }
    return ok;
}

// Without drawing, only the passes whose frame a shot shows are drawn.
bool ScriptedRun::wantsDraw() {
    drewLastPass_ = !options_.noDraw || anyDue(options_.shotsAt, shotWritten_, passClock_);
    return drewLastPass_;
}

void ScriptedRun::stepStarting(PassStep step) {
    if (options_.timedemo && (step == PassStep::Draw || step == PassStep::Update)) {
        stepStart_ = RealClock::now();
    }
}

void ScriptedRun::stepDone(PassStep step) {
    switch (step) {
        case PassStep::Messages:
            ++passes_;
            passClock_ = virtualClockSeconds();
            drewLastPass_ = false;
            break;
        case PassStep::Draw:
            lastDrawClock_ = passClock_;
            if (options_.timedemo) {
                // The driver may still be drawing the frame it was handed.
                if (Device* device = app_->device()) {
                    device->finish();
                }
                drawSeconds_.push_back(secondsSince(stepStart_));
            }
            break;
        case PassStep::Update:
            if (options_.timedemo) {
                updateSeconds_.push_back(secondsSince(stepStart_));
            }
            break;
        case PassStep::Sound:
            break;
    }
}

bool ScriptedRun::writeDueShots(Device* device, double clock) {
    bool ok = true;
    for (std::size_t i = 0; i < options_.shotsAt.size(); ++i) {
        if (!shotWritten_[i] && options_.shotsAt[i].seconds <= clock) {
            shotWritten_[i] = true;
            ok = writeScreenshot(device, options_.shotsAt[i].path) && ok;
        }
    }
    return ok;
}

bool ScriptedRun::writeDueOutputs(Application& app, double shotClock, double dumpClock) {
    bool ok = writeDueShots(app.device(), shotClock);
    for (std::size_t i = 0; i < options_.dumpsAt.size(); ++i) {
        if (!dumpWritten_[i] && options_.dumpsAt[i].seconds <= dumpClock) {
            dumpWritten_[i] = true;
            ok = writeDump(app, options_.dumpsAt[i].path) && ok;
        }
    }
    return ok;
}

bool ScriptedRun::writeDump(Application& app, const std::string& path) {
    DumpSource source;
    source.clock = virtualClockSeconds();
    source.pass = passes_;
    source.ended = app.isQuitSet();
    source.inGame = app.isInGame();
    source.menu = app.menu();
    source.world = app.gameWorld();
    // A game opened without the menu, a replay, dumps what the recorded game
    // left: the window and the settings are this machine's.
    if (app.menu() != nullptr) {
        source.window = app.window();
        source.settings = &app.settings();
    }
    return writeTextFile(path, stateDumpJson(source));
}
