#pragma once

#include <string>
#include <vector>

// Looks for every model, texture and file the game asks for in a game folder,
// reads each with the game's own readers, and follows the texture names inside
// the models. Returns one line per fault, naming the file.
std::vector<std::string> checkGameFolder(const std::string& folder);
