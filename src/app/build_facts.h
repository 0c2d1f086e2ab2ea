#pragma once

// What the build fixes for the installed programs.

// The game's version, as `keelar --version` prints it.
const char* keelarVersion();

// The name the desktop knows the game by: its desktop entry's, its icon's and
// its windows' class.
const char* keelarAppId();

// The installed game folder, relative to the folder the installed game is in
// ("../share/games/keelar"), and relative to the folder of the installed
// developer's tools ("../../share/games/keelar").
const char* installedDataFromGame();
const char* installedDataFromTools();
