#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads whole files for the game and its tools. Only a regular file is read,
// never a folder, pipe or device, and only up to the most bytes its kind may
// have. Nothing here throws: a failure comes back with its reason.

enum class FileKind { Stage, Model, Texture, Icon, Script, Video, SoundBank, Settings };

// Far above the largest real file of each kind, low enough that no file can
// exhaust the machine.
inline constexpr std::size_t maxStageFileBytes = std::size_t(4) << 20;  // real ones: a few KiB
inline constexpr std::size_t maxModelFileBytes = std::size_t(64) << 20;
inline constexpr std::size_t maxTextureFileBytes = std::size_t(256) << 20;
inline constexpr std::size_t maxIconFileBytes = std::size_t(16) << 20;    // all sizes, 256 included
inline constexpr std::size_t maxScriptFileBytes = std::size_t(64) << 20;  // hours of events
inline constexpr std::size_t maxVideoFileBytes = std::size_t(1) << 30;
inline constexpr std::size_t maxSoundBankFileBytes = std::size_t(256) << 20;  // real ones: 10 MiB
inline constexpr std::size_t maxSettingsFileBytes = std::size_t(1) << 20;     // real ones: 1 KiB

std::size_t maxFileBytes(FileKind kind);

enum class FileFault { None, Missing, Folder, NotAFile, TooLarge, Unreadable };

struct FileContents {
    // The file read; when none was found, the name as asked for.
    std::string path;
    std::vector<std::uint8_t> bytes;
    FileFault fault = FileFault::None;
    std::string reason;  // why, when there is a fault

    bool ok() const { return fault == FileFault::None; }
};

// The file at exactly this path.
FileContents readFile(const std::string& path, FileKind kind);

// The file the path means, found as findGameFile finds it.
FileContents readGameFile(std::string_view path, FileKind kind);

// What is at the path, without reading it: None for a regular file.
FileFault probeFile(const std::string& path);
