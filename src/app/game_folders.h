#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/build_facts.h"

// Where one run reads its files and writes its log.
struct GameFolders {
    // The folder the game runs in; empty when an installed game finds no home
    // for its per-user folder.
    std::string working;
    // Where log.htm is written.
    std::string log;
    // The player's own folder, made when missing; empty when the run has none.
    std::string perUser;
    // The folders the game's file names are looked up in, first match
    // winning: the per-user folder before the installed game folder.
    std::vector<std::string> roots;
    // An installed tool runs and writes its log in a scratch folder of its
    // own (makeScratchFolder), not in the player's; working and log are empty
    // until then.
    bool wantsScratch = false;
};

// What the choice depends on; folderFactsOfThisProcess gathers them.
struct FolderFacts {
    // Given on the command line.
    std::optional<std::string> dataDirectory;
    std::string currentFolder;
    // The running program's own file.
    std::string executable;
    // The installed game folder relative to the folder the program is
    // installed in.
    std::string dataFromProgram;
    // Empty when unset.
    std::string xdgDataHome;
    std::string home;
    // A developer's tool, which never writes into the player's folder.
    bool tool = false;
};

// A given folder is played alone. A program installed next to its game folder
// plays in a per-user folder under the XDG data home, whose files come before
// the installed folder's; an installed tool reads the same folders but writes
// in scratch. Anywhere else the program plays the current folder, as from a
// build.
GameFolders chooseGameFolders(const FolderFacts& facts);

// dataFromProgram: the installed game folder relative to where this program is
// installed (build_facts.h).
FolderFacts folderFactsOfThisProcess(const std::optional<std::string>& dataDirectory,
                                     const char* dataFromProgram = installedDataFromGame());

// Gives folders that want scratch a new folder in the system's temporary
// folder, removed with all in it when the program ends; call it before the log
// starts, so that it goes after the log has closed. False, with one line on
// standard error, when none can be made.
bool makeScratchFolder(GameFolders& folders);

// Whether a folder given on the command line is a game folder, one that holds
// the first stage; false, with one line on standard error naming the folder
// and the fault, when it is not.
bool checkGivenGameFolder(const std::string& folder);

// Makes the per-user folder when there is one, moves into the working folder
// and has the game's names looked up in the roots; false, with one line on
// standard error naming the folder and the fault, when that fails.
bool enterGameFolders(const GameFolders& folders);
