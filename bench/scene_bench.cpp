// Times what a player waits for outside the steady frames: from the start of
// the program to its first menu frame, and every stage change of the sea
// against the median pass of the stage around it. Run it through
// bench/scene.sh, which gives it a game folder without the intro.
//   bench_scene GAME_FOLDER LAUNCH_NS [start]
// LAUNCH_NS is the wall clock in nanoseconds just before the program was
// started, so the start counts the loading of the program and its libraries
// too; with "start" the run ends at the first menu frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "formats/input_script.h"
#include "game/game_world.h"
#include "platform/d3d9/device.h"
#include "platform/win32/scripted_platform.h"
#include "render/model_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Through the menu with both players ready, then under way.
constexpr const char* script = R"(0.20 key tap RETURN
0.50 key down U
0.50 key down NUMPAD3
0.60 key up U
0.60 key up NUMPAD3
1.00 key down W
1.00 key down UP
)";

// Reading the frame back makes the driver finish it: llvmpipe otherwise goes
// on drawing after the timer stops.
void finishFrame(Application& app) {
    if (Device* device = app.device()) {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        device->readBackBuffer(rgba, width, height);
    }
}

double timedPass(Application& app) {
    const Clock::time_point start = Clock::now();
    app.runPass();
    finishFrame(app);
    return millisecondsSince(start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double medianOfPasses(Application& app, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(timedPass(app));
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bench_scene GAME_FOLDER LAUNCH_NS [start]\n");
        return 2;
    }
    const std::chrono::system_clock::time_point launch{
        std::chrono::nanoseconds(std::strtoll(argv[2], nullptr, 10))};
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(std::string(argv[1])));
    InputScript input;
    ScriptError error;
    if (!enterGameFolders(folders) || !parseInputScript(script, input, error) ||
        !enterScriptedMode(input, 1.0 / 60.0, 1e6)) {
        return 1;
    }
    constructProgramObjects(folders.log);
    Application app;
    app.runPass();
    finishFrame(app);
    std::printf("start to first menu frame: %.1f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::system_clock::now() - launch)
                    .count());
    if (argc == 4) {
        app.shutdown();
        return 0;
    }

    while (!app.isInGame() && !app.isQuitSet()) {
        app.runPass();
    }
    if (app.gameWorld() == nullptr) {
        std::fprintf(stderr, "bench_scene: the game never started\n");
        return 1;
    }
    medianOfPasses(app, 60);
    ModelManager::instance().resetDrawCounts();
    double before = medianOfPasses(app, 120);
    const ModelManager::DrawCounts& counts = ModelManager::instance().drawCounts();
    std::printf("stage1.map: models drawn %.1f, skipped out of view %.1f a pass\n",
                counts.drawn / 120.0, counts.culled / 120.0);
    for (const char* stage : {"stage2.map", "stage3.map", "stage4.map", "stage5.map"}) {
        // A transition loads the stage inside one pass's update; the next
        // pass draws it first. Both are the stage change's.
        const Clock::time_point start = Clock::now();
        app.gameWorld()->loadStage(stage);
        const double change = millisecondsSince(start) + timedPass(app);
        const double after = medianOfPasses(app, 120);
        std::printf(
            "%s: stage change %.1f ms, median pass %.1f ms before and %.1f ms after, "
            "%.2f times the larger\n",
            stage, change, before, after, change / std::max(before, after));
        before = after;
    }
    app.shutdown();
    return 0;
}
