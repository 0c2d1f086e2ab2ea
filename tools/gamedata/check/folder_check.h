#pragma once

#include <string>
#include <vector>

struct GameFolderFault {
    std::string file;
    std::string what;
};

// Looks for every model, texture and file the game asks for in a game folder,
// reads each with the game's own readers (the sound banks as its audio engine
// takes them), and follows the texture names inside the models. Returns each
// fault with the file it is in.
std::vector<GameFolderFault> checkGameFolder(const std::string& folder);
