#include "runner.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/application.h"
#include "app/build_facts.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "frame_stats.h"
#include "leak_check_pins.h"
#include "online/online_game.h"
#include "output_paths.h"
#include "platform/dshow/video_player.h"
#include "platform/files/report.h"
#include "platform/win32/clock.h"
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
    // A line's fault comes as "line N: why", the file's own as "path: why".
    reportFault(path, error.line > 0 ? error.message() : error.reason.substr(path.size() + 2));
    return false;
}

// Headless unless the caller chose otherwise; must precede SDL's start.
void chooseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The session of an online run, which waits for the other machine in each
// pass that needs it; null, with one line on stderr, when it cannot start.
std::unique_ptr<OnlineGame> startOnline(const RunnerOptions& options, const GameSeed& seed,
                                        const std::string& logPath) {
    OnlineOptions online = onlineOptionsFor(options.hostPort, options.joinAddress);
    online.delay = options.delay;
    online.blocking = true;
    online.blockingInGame = !options.realTime;
    online.seed = seed;
    std::string error;
    std::unique_ptr<OnlineGame> game = startOnlineGame(online, logPath, error);
    if (!game) {
        reportFault("keelar-run", error);
    } else if (game->session().isHost()) {
        // How a test or a friend finds a port the system chose.
        std::cout << "hosting at " << game->session().hostAddress() << std::endl;
    }
    return game;
}

// Days of play at 60 passes a second, hours of the fastest run.
constexpr double passLimit = 1e9;

std::string inSeconds(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

// A run the virtual clock can end: every time within what it holds, reached in
// a number of passes a run can get through.
bool checkRunLength(const RunnerOptions& options, const InputScript& script, double until) {
    const std::string beyond = ", beyond the 1e9 s the virtual clock holds";
    for (const ScriptEvent& event : script.events) {
        if (!(event.time <= scriptedClockLimitSeconds)) {
            reportFault(options.scriptPath, "line " + std::to_string(event.line),
                        "an event at " + inSeconds(event.time) + beyond);
            return false;
        }
    }
    if (!(until <= scriptedClockLimitSeconds)) {
        reportFault(options.scriptPath, "the run would end at " + inSeconds(until) + beyond);
        return false;
    }
    if (until / options.step > passLimit) {
        std::ostringstream passes;
        passes << until / options.step;
        reportFault("keelar-run", "a step of " + inSeconds(options.step) + " takes " +
                                      passes.str() + " passes to reach " + inSeconds(until) +
                                      ", more than the 1e9 a run may take");
        return false;
    }
    return true;
}

void printTimedemo(const ScriptedRun& run, double until) {
    std::cout << "timedemo: " << run.passes() << " passes, " << until
              << " s on the virtual clock in " << run.realSeconds() << " s\n"
              << formatFrameStats("draw", summariseFrameTimes(run.drawSeconds())) << "\n"
              << formatFrameStats("update", summariseFrameTimes(run.updateSeconds())) << "\n"
              << formatWallTime(run.passes(), run.realSeconds()) << "\n";
}

}  // namespace

int runKeelar(const std::vector<std::string>& args) {
    ParsedOptions parsed = parseRunnerOptions(args);
    if (!parsed.error.empty()) {
        reportFault("keelar-run", parsed.error + " (see --help)");
        return 2;
    }
    if (parsed.options.help) {
        std::cout << runnerUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "keelar-run " << keelarVersion() << "\n";
        return 0;
    }
    RunnerOptions& options = parsed.options;
    anchorPaths(options);
    if (options.dataGiven && !checkGivenGameFolder(options.dataDirectory)) {
        return 2;
    }

    InputScript script;
    if (!loadScript(options.scriptPath, script)) {
        return 1;
    }
    const ScriptOptions& given = script.options;
    const double until = options.until.value_or(given.until.value_or(script.lastEventTime() + 1.0));
    if (!checkRunLength(options, script, until)) {
        return 2;
    }
    if (const auto unwritable = firstUnwritableOutput(options)) {
        reportFault(unwritable->path, unwritable->problem);
        return 1;
    }
    const std::optional<std::string> data =
        options.dataGiven ? std::optional(options.dataDirectory) : std::nullopt;
    // Installed, it plays as the player's game would but leaves the player's
    // folder as it was.
    FolderFacts facts = folderFactsOfThisProcess(data, installedDataFromTools());
    facts.tool = true;
    GameFolders folders = chooseGameFolders(facts);
    if (!makeScratchFolder(folders) || !enterGameFolders(folders)) {
        return 1;
    }
    chooseHeadlessDrivers();
    pinGraphicsDriversForLeakChecks();
    if (!enterScriptedMode(script, options.step, until)) {
        reportFault("keelar-run", "the virtual clock cannot run this script");
        return 2;
    }
    constructProgramObjects(folders.log);

    // Unseeded, the game draws what the C library's unseeded rand() drew.
    const GameSeed seed{options.seed.value_or(given.seed.value_or(1)),
                        static_cast<std::time_t>(given.startTime.value_or(calendarTime()))};
    std::unique_ptr<OnlineGame> online;
    if (options.hostPort || !options.joinAddress.empty()) {
        online = startOnline(options, seed, folders.log);
        if (!online) {
            return 1;
        }
    }
    bool ok = true;
    {
        ScriptedRun run(options, until);
        setVideoPictureObserver([&run](Device& device) { run.takeIntroShots(device); });
        // A timedemo times the drawing, not the pacing that stands in for the retrace.
        Application application(MenuInputSource::platform(),
                                options.timedemo ? Presenting::AtOnce : Presenting::OnRetrace,
                                given.startInGame ? Opening::Game : Opening::Intro,
                                options.settingsPath, options.size);
        setVideoPictureObserver(nullptr);
        application.setSeed(seed.seed);
        application.setStartTime(seed.startTime);
        if (!options.recordPath.empty()) {
            application.recordTo(options.recordPath);
        }
        if (online) {
            application.playOnline(std::move(online));
        }
        ok = run.run(application);
        ok = application.exitCode() == 0 && ok;
        application.shutdown();
        if (options.timedemo) {
            printTimedemo(run, until);
        }
    }
    // Scripted mode lasts the process: the log closes after main returns, and
    // its end stamp must come from the same fixed calendar as its start.
    return ok ? 0 : 1;
}
