#pragma once

#include <string>

struct PilotRun {
    // The game folder the campaign is played in.
    std::string folder;
    // Where the script of the play goes.
    std::string scriptPath;
    // Seconds on the virtual clock before the pilot gives up.
    double limitSeconds = 1200.0;
    // Says on standard error what the pilot sets about, as it changes, and
    // when a ship first comes near each gate.
    bool verbose = false;
    // A stage whose arrival ends the play early; empty to play to the end.
    std::string stopAt;
};

// Plays from the menu to the treasure chest, or to the stage to stop at, on
// the scripted platform and writes the keys it pressed as an input script
// that replays the same game. Returns whether the play got there.
bool runPilot(const PilotRun& run);
