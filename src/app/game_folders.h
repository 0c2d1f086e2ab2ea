#pragma once

#include <optional>
#include <string>
#include <vector>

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
};

// What the choice depends on; folderFactsOfThisProcess gathers them.
struct FolderFacts {
    // Given on the command line.
    std::optional<std::string> dataDirectory;
    std::string currentFolder;
    // The running program's own file.
    std::string executable;
    // The installed game folder relative to the installed programs' folder.
    std::string dataFromBin;
    // Empty when unset.
    std::string xdgDataHome;
    std::string home;
};

// A given folder is played alone. A program installed next to its game folder
// plays in a per-user folder under the XDG data home, whose files come before
// the installed folder's. Anywhere else the program plays the current folder,
// as from a build.
GameFolders chooseGameFolders(const FolderFacts& facts);

FolderFacts folderFactsOfThisProcess(const std::optional<std::string>& dataDirectory);

// Whether a folder given on the command line is a game folder, one that holds
// the first stage; false, with one line on standard error naming the folder
// and the fault, when it is not.
bool checkGameFolder(const std::string& folder);

// Makes the per-user folder when there is one, moves into the working folder
// and has the game's names looked up in the roots; false, with one line on
// standard error naming the folder and the fault, when that fails.
bool enterGameFolders(const GameFolders& folders);
