#include "runner.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/application.h"
#include "app/program_objects.h"
#include "frame_stats.h"
#include "leak_check_pins.h"
#include "output_paths.h"
#include "platform/win32/input_script_file.h"
#include "platform/win32/scripted_platform.h"
#include "runner_options.h"
#include "scripted_run.h"

namespace {

bool loadScript(const std::string& path, InputScript& script) {
    ScriptError error;
    if (loadInputScript(path, script, error)) {
        return true;
    }
    // A file's own faults name it already; a line's fault does not.
    std::cerr << (error.line > 0 ? path + ": " + error.message() : error.reason) << "\n";
    return false;
}

// The log and every data file are found relative to the working folder.
bool enterGameFolder(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << folder << ": the game folder does not exist\n";
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        std::cerr << folder << ": cannot enter the game folder (" << std::strerror(errno) << ")\n";
        return false;
    }
    return true;
}

// Headless unless the caller chose otherwise; must precede SDL's start.
void chooseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void printTimedemo(const ScriptedRun& run, double until) {
    std::cout << "timedemo: " << run.passes() << " passes, " << until
              << " s on the virtual clock in " << run.realSeconds() << " s\n"
              << formatFrameStats("draw", summariseFrameTimes(run.drawSeconds())) << "\n"
              << formatFrameStats("update", summariseFrameTimes(run.updateSeconds())) << "\n";
}

}  // namespace

int runKeelar(const std::vector<std::string>& args) {
    ParsedOptions parsed = parseRunnerOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "keelar-run: " << parsed.error << " (see --help)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << runnerUsage();
        return 0;
    }
    RunnerOptions& options = parsed.options;
    anchorPaths(options);

    InputScript script;
    if (!loadScript(options.scriptPath, script)) {
        return 1;
    }
    if (const std::string problem = firstUnwritableOutput(options); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    if (!enterGameFolder(options.dataDirectory)) {
        return 1;
    }
    chooseHeadlessDrivers();
    pinGraphicsDriversForLeakChecks();
    if (options.seed) {
        std::srand(*options.seed);
    }
    const double until = options.until.value_or(script.lastEventTime() + 1.0);
    enterScriptedMode(script, options.step, until);
    constructProgramObjects();

    bool ok = true;
    {
        Application application;
        ScriptedRun run(options, until);
        ok = run.run(application);
        application.shutdown();
        if (options.timedemo) {
            printTimedemo(run, until);
        }
    }
    leaveScriptedMode();
    return ok ? 0 : 1;
}
