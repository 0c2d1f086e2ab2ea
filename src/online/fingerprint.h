#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What two machines must share to play one game: the same build of the game
// and the same game data. Both are compared when a guest joins.

// The version and a hash of this very program's file, so that two builds that
// could compute one step of the world differently never meet.
std::string buildIdentity();

// A hash over the files the game plays (World/, Models/, Textures/, Audio/,
// each name in any letter case) of the game folders, each name and its bytes,
// a file of an earlier folder hiding one of the same name in a later folder.
// What the game writes there (its log, records, dumps) is left out.
std::uint64_t gameDataHash(const std::vector<std::string>& roots);

// The hash the two machines compare every second: of the world's state as
// its dump shows it.
std::uint64_t textHash(std::string_view text);
