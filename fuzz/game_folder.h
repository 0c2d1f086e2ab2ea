#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/game_files.h"

// A fresh game folder under the temporary folder, named for the target and the
// process, in which the game's names are looked up from now on. The working
// folder, and with it a relative corpus folder, stays as it was.
inline std::filesystem::path makeGameFolder(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("keelar_" + target + "_fuzz." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setGameRoots({folder.string()});
    return folder;
}
