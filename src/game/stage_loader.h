#pragma once

#include <string>

class GameWorld;
struct FileContents;

// Where the stage files lie in the game folder.
inline const std::string stageFolder = "World/";

// Puts a stage file's sea, entities and start points into the world, section
// by section; a line it cannot use is left out with one line on stderr when
// tell is set (a stage loaded again says nothing new). Without a [Players]
// section the players start at the origin.
void buildStage(GameWorld& world, const FileContents& file, bool tell);
