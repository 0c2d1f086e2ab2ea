// Checks that a game folder holds everything the game asks for.
#include <cstdio>

#include "check/folder_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keelar-gamedata-check GAME_FOLDER\n");
        return 2;
    }
    const auto faults = checkGameFolder(argv[1]);
    for (const std::string& f : faults) {
        std::fprintf(stderr, "keelar-gamedata-check: %s\n", f.c_str());
    }
    return faults.empty() ? 0 : 1;
}
