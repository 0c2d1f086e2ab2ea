// Checks that a game folder holds everything the game asks for.
#include <cstdio>

#include "check/folder_check.h"
#include "platform/files/report.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keelar-gamedata-check GAME_FOLDER\n");
        return 2;
    }
    const auto faults = checkGameFolder(argv[1]);
    for (const GameFolderFault& f : faults) {
        reportFault(f.file, f.what);
    }
    return faults.empty() ? 0 : 1;
}
