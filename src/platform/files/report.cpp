#include "platform/files/report.h"

#include <cstdio>
#include <string>

void reportFault(std::string_view subject, std::string_view what, std::string_view why) {
    std::string line;
    line.append(subject).append(": ").append(what);
    if (!why.empty()) {
        line.append(": ").append(why);
    }
    line.push_back('\n');
    // One write, so lines from two threads never interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}
