// Plays the campaign and writes the play as an input script:
//   keelar-pilot GAME_FOLDER SCRIPT [--until SECONDS] [--stop-at STAGE] [--verbose]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pilot_run.h"
#include "platform/files/report.h"

int main(int argc, char** argv) {
    PilotRun run;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            run.verbose = true;
        } else if (arg == "--until" && i + 1 < argc) {
            run.limitSeconds = std::atof(argv[++i]);
        } else if (arg == "--stop-at" && i + 1 < argc) {
            run.stopAt = argv[++i];
        } else if (positional == 0) {
            run.folder = arg;
            ++positional;
        } else if (positional == 1) {
            run.scriptPath = std::filesystem::absolute(arg).string();
            ++positional;
        } else {
            positional = 3;
        }
    }
    if (positional != 2 || !(run.limitSeconds > 0.0)) {
        std::fprintf(stderr,
                     "usage: keelar-pilot GAME_FOLDER SCRIPT [--until SECONDS] [--stop-at STAGE] "
                     "[--verbose]\n");
        return 2;
    }
    if (!runPilot(run)) {
        reportFault(run.folder, "the pilot's play did not get there",
                    run.stopAt.empty() ? "no win" : run.stopAt + " not reached");
        return 1;
    }
    return 0;
}
