#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The audio engine's global settings, read the way the engine reads them: a
// header of counts and table offsets, the categories, the variables, the
// runtime parameter curves, the effect presets and their parameters, two
// tables the engine skips, then the names of the categories and the
// variables. The engine trusts all of it, and follows what sound banks refer
// to in it, so everything it would follow is checked here first. Accepted
// are little-endian files of content versions 43 to 46.

inline constexpr std::uint16_t noParentCategory = 0xFFFF;

struct AudioCategory {
    std::string name;
    std::uint16_t parent = noParentCategory;
};

struct GlobalSettingsFile {
    std::vector<AudioCategory> categories;
    std::vector<std::string> variables;
    // Where each runtime parameter curve and each effect preset starts in the
    // file: sound banks refer to them so.
    std::vector<std::uint32_t> curves;
    std::vector<std::uint32_t> effectPresets;
};

// False with the reason in error when any part lies outside the file, a table
// is not where the header puts it, or a curve, preset or category refers to
// nothing.
bool readGlobalSettingsFile(const std::uint8_t* bytes, std::size_t size, GlobalSettingsFile& out,
                            std::string& error);

// What the engine knows when it is given no settings: the categories
// "Global", "Default" and "Music", the first holding the other two.
const GlobalSettingsFile& engineDefaultSettings();
