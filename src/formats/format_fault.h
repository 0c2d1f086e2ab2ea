#pragma once

#include <string>
#include <utility>

// The one exception the game throws: a reader that finds a fault deep inside
// a file's bytes leaves the parse at once with refuseFormat. Only the reader's
// own entry catches it (refusalOf), and returns false with the reason; no
// FormatFault leaves a reader.
struct FormatFault {
    std::string reason;
};

[[noreturn]] inline void refuseFormat(std::string reason) {
    throw FormatFault{std::move(reason)};
}

// Runs read(); false, with the reason in error, when it refused the file.
template <typename Read>
bool refusalOf(Read&& read, std::string& error) {
    try {
        read();
        return true;
    } catch (const FormatFault& fault) {
        error = fault.reason;
        return false;
    }
}
