#include "platform/files/report.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

std::mutex keptMutex;
KeptFaults* keeping = nullptr;

// The length of the well-formed UTF-8 sequence of a printable character at
// the start of text, or 0.
std::size_t printableCharacterAt(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < smallest[length];
    const bool control = code >= 0x80 && code <= 0x9F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool notACharacter = code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
    return overlong || control || surrogate || notACharacter ? 0 : length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = printableCharacterAt(text);
        if (length > 0) {
            out.append(text.substr(0, length));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(std::uint8_t(text[0])));
            out.append(escaped);
            length = 1;
        }
        text.remove_prefix(length);
    }
    return out;
}

void reportFault(std::string_view subject, std::string_view what, std::string_view why) {
    std::string line = printable(subject);
    line.append(": ").append(printable(what));
    if (!why.empty()) {
        line.append(": ").append(printable(why));
    }
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        if (keeping != nullptr) {
            keeping->keep(std::move(line));
            return;
        }
    }
    line.push_back('\n');
    // One write, so lines from two threads never interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

KeptFaults::KeptFaults() {
    const std::lock_guard<std::mutex> lock(keptMutex);
    outer_ = keeping;
    keeping = this;
}

KeptFaults::~KeptFaults() {
    const std::lock_guard<std::mutex> lock(keptMutex);
    keeping = outer_;
}

std::vector<std::string> KeptFaults::take() {
    const std::lock_guard<std::mutex> lock(keptMutex);
    return std::exchange(lines_, {});
}
