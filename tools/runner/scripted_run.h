#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/pass_observer.h"
#include "runner_options.h"

class Application;
class Device;

// Drives the application's own passes on the scripted platform, writing the
// timed dumps and screenshots, skipping the drawing nothing needs and, for a
// timedemo, timing drawing and updating apart on the real clock.
class ScriptedRun : public PassObserver {
  public:
    ScriptedRun(const RunnerOptions& options, double untilSeconds);

    // Passes until the virtual clock reaches the end or the program quits, then
    // every output not yet written, whatever its time, and the final dump.
    // False if any output failed.
    bool run(Application& app);
    // Takes the shots due by now from a picture of the intro, which plays
    // before the application's first pass.
    void takeIntroShots(Device& device);

    const std::vector<double>& drawSeconds() const { return drawSeconds_; }
    const std::vector<double>& updateSeconds() const { return updateSeconds_; }
    std::int64_t passes() const { return passes_; }
    double realSeconds() const { return realSeconds_; }

    bool wantsDraw() override;
    void stepStarting(PassStep step) override;
    void stepDone(PassStep step) override;

  private:
    bool writeDueOutputs(Application& app, double shotClock, double dumpClock);
    bool writeDueShots(Device* device, double clock);
    bool writeDump(Application& app, const std::string& path);

    const RunnerOptions& options_;
    double until_;
    Application* app_ = nullptr;
    double passClock_ = 0.0;
    std::chrono::steady_clock::time_point stepStart_;
    double lastDrawClock_ = -1.0;
    bool drewLastPass_ = false;
    std::int64_t passes_ = 0;
    std::vector<bool> dumpWritten_;
    std::vector<bool> shotWritten_;
    std::vector<double> drawSeconds_;
    std::vector<double> updateSeconds_;
    double realSeconds_ = 0.0;
    bool introShotsOk_ = true;
};
