#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"

// The settings file, TOML read and written through toml++.

struct SettingsRead {
    Settings settings;
    // What was wrong, in words for one line on standard error; empty when
    // nothing was.
    std::string fault;
};

// Whatever is missing keeps its default; whatever is malformed or out of
// range too, and the fault names it. A file that is no TOML at all gives
// the defaults throughout.
SettingsRead parseSettings(std::string_view text);
std::string formatSettings(const Settings& settings);

// A missing or unreadable file gives the defaults, with the fault.
SettingsRead readSettingsFile(const std::string& path);
// Written whole beside the file and then renamed over it, so that the file is
// never seen half-written; the folder is made when missing. False with the
// reason when that fails.
bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& reason);

// $XDG_CONFIG_HOME/keelar/settings.toml, else ~/.config/keelar/settings.toml
// (from HOME); empty when neither is known. Either is taken only when it is
// an absolute path, as the XDG rules ask.
std::string userSettingsPath(const std::string& xdgConfigHome, const std::string& home);
