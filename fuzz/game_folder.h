#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/game_files.h"

// A fresh game folder under the temporary folder, named for the target and the
// process, in which the game's names are looked up from now on, and removed
// when the run ends. The working folder, and with it a relative corpus folder,
// stays as it was. Called once a process.
inline std::filesystem::path makeGameFolder(const std::string& target) {
    static std::filesystem::path folder;
    folder = std::filesystem::temp_directory_path() /
             ("keelar_" + target + "_fuzz." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setGameRoots({folder.string()});
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}
