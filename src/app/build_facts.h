#pragma once

// What the build fixes for the installed programs.

// The game's version, as `keelar --version` prints it.
const char* keelarVersion();

// The installed game folder, relative to the folder the installed programs are
// in (as "../share/keelar").
const char* installedDataFromBin();
