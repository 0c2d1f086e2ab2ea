#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/display_modes.h"

// Something to write once the virtual clock reaches a time.
struct TimedOutput {
    double seconds = 0.0;
    std::string path;
};

struct RunnerOptions {
    std::string scriptPath;
    // Without --data the runner plays where the game would: the current folder,
    // or the per-user folder when installed.
    std::string dataDirectory = ".";
    bool dataGiven = false;
    double step = 1.0 / 60.0;
    // Unset: the script's last event plus one second.
    std::optional<double> until;
    std::optional<unsigned> seed;
    // Empty: no settings are read or written.
    std::string settingsPath;
    std::string dumpPath;
    std::vector<TimedOutput> dumpsAt;
    std::vector<TimedOutput> shotsAt;
    bool noDraw = false;
    bool timedemo = false;
    // Unset: the window opens at the game's own start-up size.
    std::optional<DisplayMode> size;
    bool help = false;
    bool version = false;
    // Online play: host on the port, or join "HOST[:PORT]"; the input delay
    // when not chosen from the round trip.
    std::optional<std::uint16_t> hostPort;
    std::string joinAddress;
    std::optional<int> delay;
    // Online waits let the pass go on, as the game's do.
    bool realTime = false;
    // Plays the game on the fixed step and writes its record there.
    std::string recordPath;
};

struct ParsedOptions {
    RunnerOptions options;
    // Empty when the command line was understood.
    std::string error;
};

// args excludes the program name.
ParsedOptions parseRunnerOptions(const std::vector<std::string>& args);

const char* runnerUsage();
