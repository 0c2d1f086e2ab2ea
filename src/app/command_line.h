#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the game's command line asks for. With no arguments the game plays
// where it always does.
struct GameCommandLine {
    bool help = false;
    bool version = false;
    // --data DIR: play that game folder and nothing else.
    std::optional<std::string> dataDirectory;
    // --host [PORT]: host an online game; --join HOST[:PORT]: join one.
    std::optional<std::uint16_t> hostPort;
    std::string joinAddress;
    // --record FILE: write the game's record there; --replay FILE: show one.
    std::string recordPath;
    std::string replayPath;
    // --shot-at-pass PASS:FILE: a screenshot of the window once an online or
    // recorded game has played that many passes, to see that two machines
    // show the same picture.
    struct PassShot {
        std::uint32_t pass = 0;
        std::string path;
    };
    std::vector<PassShot> passShots;
    // Empty when the command line was understood.
    std::string error;
};

// args excludes the program name.
GameCommandLine parseGameCommandLine(const std::vector<std::string>& args);

const char* gameUsage();
