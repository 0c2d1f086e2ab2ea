#include "pilot_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "app/application.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "formats/input_script.h"
#include "game/game_world.h"
#include "key_recorder.h"
#include "leak_check_pins.h"
#include "pilot.h"
#include "platform/files/report.h"
#include "platform/win32/scripted_platform.h"
#include "stage_survey.h"

namespace {

constexpr double step = 1.0 / 60.0;
// Through the menu: Enter opens the start screen, then both players get ready.
constexpr const char* menuSteps =
    "0.20 key tap RETURN\n"
    "0.50 key down U\n"
    "0.50 key down NUMPAD3\n"
    "0.60 key up U\n"
    "0.60 key up NUMPAD3\n";

// Says once for each gate when a ship first comes near it, and whether it
// stands closed then.
class GateWatch {
  public:
    void look(GameWorld& world, double now) {
        for (const StaticEntity* gate : activeOfType(world, GateType)) {
            if (seen_.count(gate->getId()) != 0 || !near(world, *gate)) {
                continue;
            }
            seen_.insert(gate->getId());
            const Vector3& at = gate->getPosition();
            std::fprintf(stderr, "%8.2f %s: at the gate at %.0f, %.0f, %s\n", now,
                         world.stageName().c_str(), at.x, at.z,
                         static_cast<const Gate&>(*gate).isClosed() ? "closed" : "open");
        }
    }

  private:
    static bool near(GameWorld& world, const StaticEntity& gate) {
        for (const Player* p : {world.player1(), world.player2()}) {
            const Vector3 d = p->getPosition() - gate.getPosition();
            if (!p->isInactive() && d.x * d.x + d.z * d.z < 160.0f * 160.0f) {
                return true;
            }
        }
        return false;
    }

    std::set<int> seen_;
};

bool play(const PilotRun& run, KeyRecorder& keys) {
    Application app;
    std::unique_ptr<Pilot> pilot;
    std::string intent;
    GateWatch gates;
    bool won = false;
    bool arrived = false;
    while (!app.isQuitSet() && virtualClockSeconds() < run.limitSeconds && !won && !arrived) {
        app.beginPass();
        // Within this pass, as a script line timed between the last pass and
        // this one would be.
        const double now = virtualClockSeconds() - step / 2;
        // The menu's own keys are the script's until its last step.
        if (GameWorld* world = app.gameWorld(); world != nullptr && scriptFinished()) {
            if (!pilot) {
                pilot = std::make_unique<Pilot>(*world);
            }
            keys.hold(pilot->keys(), now);
            if (run.verbose && pilot->intent() != intent) {
                intent = pilot->intent();
                std::fprintf(stderr, "%8.2f %s: %s\n", now, world->stageName().c_str(),
                             intent.c_str());
            }
            if (run.verbose) {
                gates.look(*world, now);
            }
        }
        app.updateFrame();
        app.endPass();
        if (GameWorld* world = app.gameWorld()) {
            won = world->isWon();
            arrived = !run.stopAt.empty() && world->stageName() == run.stopAt;
        }
    }
    if (arrived) {
        keys.hold({}, virtualClockSeconds() + step / 2);
        keys.line("# " + run.stopAt + " is reached.");
    }
    if (won) {
        keys.hold({}, virtualClockSeconds() + step / 2);
        char end[64];
        std::snprintf(end, sizeof end, "%.4f key tap ESCAPE", virtualClockSeconds() + 2.0);
        keys.line("# The treasure chest is taken; two seconds on, Escape ends the game.");
        keys.line(end);
    }
    app.shutdown();
    return won || arrived;
}

}  // namespace

bool runPilot(const PilotRun& run) {
    InputScript menu;
    ScriptError error;
    parseInputScript(menuSteps, menu, error);
    // As the runner does with a folder given to it.
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(run.folder));
    if (!enterGameFolders(folders)) {
        return false;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pinGraphicsDriversForLeakChecks();
    enterScriptedMode(menu, step, run.limitSeconds + 60.0);
    constructProgramObjects(folders.log);
    KeyRecorder keys;
    keys.line("# Both ships through the whole campaign, played by keelar-pilot.");
    keys.line(menuSteps);
    const bool won = play(run, keys);
    leaveScriptedMode();
    std::ofstream out(run.scriptPath, std::ios::binary);
    out << keys.text();
    if (!out) {
        reportFault(run.scriptPath, "cannot write the script");
        return false;
    }
    return won;
}
