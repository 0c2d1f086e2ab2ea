#pragma once

#include <string>
#include <string_view>
#include <vector>

// Finds the game's files as the platform the game was written for did: a path
// matches whatever the letter case of each of its components, with "/" or "\"
// between them; empty and "." components are passed over. Keeping names
// inside the game's folders is the callers' part (isInsideGameFolder).
//
// Where entries of a folder differ only in case, the one spelled exactly as
// asked wins, else the first of them in byte order. The choice is made for
// each component in turn, from the first, and never revisited.
//
// A relative path is searched in an ordered list of root folders, the first
// that holds it winning; by default the list is the working folder alone. An
// absolute path is searched from the top of the file system.
//
// This is the one place that lists folders. A path spelled as on disk lists
// nothing. Listings made for other spellings are kept; one that lacks the
// component asked for, or names an entry gone since, is made afresh.
// Single-threaded.

// The roots, first searched first; relative ones are taken from the working
// folder at each search. An empty list means the working folder.
void setGameRoots(std::vector<std::string> roots);
const std::vector<std::string>& gameRoots();

// Drops the kept listings: for callers that add a file beside another of the
// same name in another case, which a kept listing would not choose.
void forgetFolderListings();

struct GameFile {
    bool found = false;  // an entry exists; it may not be a file
    // Where the entry is when found, else the path as given, for messages.
    std::string path;
};

GameFile findGameFile(std::string_view path);
