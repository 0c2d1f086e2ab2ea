#include <iostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/build_facts.h"
#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "platform/files/report.h"
#include "platform/win32/display.h"

// The game's entry point. The display mode is chosen in the menu; the command
// line only says which game folder to play, and with none given the game
// plays where it always does.
int main(int argc, char** argv) {
    const GameCommandLine line =
        parseGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        reportFault("keelar", line.error + " (see --help)");
        return 2;
    }
    if (line.help) {
        std::cout << gameUsage();
        return 0;
    }
    if (line.version) {
        std::cout << "keelar " << keelarVersion() << "\n";
        return 0;
    }
    if (line.dataDirectory && !checkGameFolder(*line.dataDirectory)) {
        return 2;
    }
    // A game nobody can see would run until it is killed.
    if (const std::string missing = missingDisplay(); !missing.empty()) {
        reportFault("keelar", "no display to open", missing);
        return 1;
    }
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(line.dataDirectory));
    if (!enterGameFolders(folders)) {
        return 1;
    }
    constructProgramObjects(folders.log);
    Application application;
    application.run();
    const int exitCode = application.exitCode();
    application.shutdown();
    return exitCode;
}
