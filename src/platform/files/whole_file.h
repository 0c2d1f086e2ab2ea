#pragma once

#include <string>
#include <string_view>

// Writes bytes as the whole of the file at path, through a new file beside it
// that takes its place once complete: a reader of path sees the old file or
// the new one, never a part of one, and a write that fails (a full disk)
// leaves the old file as it was. A path that names anything but a regular file
// (a folder, a pipe, a device, a symbolic link) is refused and left alone.
// False, with the reason, when the file was not written.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason);

// Writes all of bytes to an open file, going on after an interruption; false,
// with the reason, when not all of them got there.
bool writeAll(int descriptor, std::string_view bytes, std::string& reason);
