// How long hostile stage files hold the game: the load and the passes after
// it, beside a stage of the campaign's size timed in the same sitting, so the
// ratios say how far each falls below the game's usual pace. Then a stage
// whose exit covers its start, so that it loads itself again every pass, for
// RELOADS passes (default 10,000), and the memory the process holds after
// the first reload and after the last. Headless, on the scripted clock as
// the runner drives it.
//   bench_hostile_stages [PASSES [CASE...]]   (default 60 passes, every case;
//   a case is named by its number in the table, 1 and on, the reloads by "reloads")
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/input_script.h"
#include "game/game_world.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

const std::string players = "[Players]\n0 0 0\n50 0 0\n\n";

// About what a campaign stage holds.
std::string usualStage() {
    std::ostringstream s;
    s << "[Offset]\n0 0\n\n[Islands]\n";
    for (int i = 0; i < 20; ++i) {
        const int x = 300 + (i % 5) * 400;
        const int z = (i / 5) * 400;
        s << "island01.x " << x << " " << z << " " << x - 60 << " " << z - 60 << " " << x + 60
          << " " << z + 60 << " 0\n";
    }
    s << "\n[Enemies]\nBasicShipS 600 600 0 0 none 0\nBasicShipB 900 900 0 0 none 0\n\n"
      << "[Pickups]\nHealth 100 100 0\nAmmo 150 100 0\n\n"
      << players;
    return s.str();
}

struct Case {
    const char* name;
    std::function<std::string()> stage;
};

// Stages found to hold the game up before the bounds, then the worst piles
// the bounds leave: every entity on one spot beside the players, where each
// touches all the others.
const Case cases[] = {
    {"usual stage", usualStage},
    {"100,000 crates",
     [] { return "[Pickups]\n" + repeated("Health 0 0 0\n", 100000) + "\n" + players; }},
    {"1,001 enemies at one spot",
     [] {
         return "[Enemies]\n" + repeated("BasicShipS 500 500 0 0 none 0\n", 1001) + "\n" + players;
     }},
    {"100 ships on one spot, firing",
     [] { return "[Enemies]\n" + repeated("BasicShipS 60 0 0 0 none 0\n", 100) + "\n" + players; }},
    {"100 crates on 900 towers, firing",
     [] {
         return "[Pickups]\n" + repeated("Health 20 0 0\n", 100) + "\n[Buildings]\n" +
                repeated("BasicTower 20 0 0 0 0\n", 900) + "\n" + players;
     }},
    {"100 ships in 450 islands",
     [] {
         return "[Islands]\n" + repeated("island01.x 60 0 0 -60 120 60 0\n", 450) +
                "\n[Enemies]\n" + repeated("BasicShipS 60 0 0 0 none 0\n", 100) + "\n" + players;
     }},
    {"100 ships on 900 towers",
     [] {
         return "[Buildings]\n" + repeated("BasicTower 60 0 0 0 0\n", 900) + "\n[Enemies]\n" +
                repeated("BasicShipS 60 0 0 0 none 0\n", 100) + "\n" + players;
     }},
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the process holds in memory now, in megabytes.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void reloads(int count) {
    std::ofstream("World/stage1.map")
        << "[Transitions]\n-30 -30 30 30 0 stage1.map\n\n[Bosses]\nFortress 900 900 0 0\n\n"
           "[Enemies]\nBasicShipS 700 700 0 0 Health 1\n\n[Pickups]\nRandom 600 600 0\n\n"
           "[Islands]\nisland01.x 400 400 350 350 450 450 0\n\n[Players]\n0 0 0\n10 0 0\n\n";
    auto world = std::make_unique<GameWorld>(nullptr, 800, 600, nullptr);
    const auto pass = [&world] {
        Message message;
        peekMessage(message);
        world->update(1.0f / 60.0f);
    };
    pass();
    const double first = residentMegabytes();
    const Clock::time_point start = Clock::now();
    for (int i = 1; i < count; ++i) {
        pass();
    }
    const double seconds = secondsSince(start);
    std::printf(
        "%d reloads: %.1f MB after the first, %.1f MB after the last (%+.2f MB), %.1f "
        "reloads/s\n",
        count, first, residentMegabytes(), residentMegabytes() - first, (count - 1) / seconds);
    world->teardown();
}

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 60;
    const fs::path previous = fs::current_path();
    const fs::path folder =
        fs::temp_directory_path() / ("keelar-hostile-stages-" + std::to_string(::getpid()));
    fs::create_directories(folder / "World");
    fs::current_path(folder);
    InputScript script;
    ScriptError error;
    parseInputScript("", script, error);
    enterScriptedMode(script, 1.0 / 60.0, 1e9);

    double usualRate = 0;
    std::printf("%-36s %10s %12s %10s\n", "stage", "load s", "passes/s", "vs usual");
    // The usual stage first: the others are measured against it.
    std::vector<int> chosen{0};
    bool reloadsChosen = argc <= 2;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "reloads") {
            reloadsChosen = true;
        } else {
            chosen.push_back(std::clamp(std::atoi(argv[i]), 1, int(std::size(cases)) - 1));
        }
    }
    if (argc <= 2) {
        for (int i = 1; i < int(std::size(cases)); ++i) {
            chosen.push_back(i);
        }
    }
    for (int index : chosen) {
        const Case& c = cases[index];
        std::ofstream(folder / "World" / "stage1.map") << c.stage();
        const Clock::time_point loadStart = Clock::now();
        auto world = std::make_unique<GameWorld>(nullptr, 800, 600, nullptr);
        const double load = secondsSince(loadStart);
        const Clock::time_point runStart = Clock::now();
        for (int i = 0; i < passes; ++i) {
            Message message;
            peekMessage(message);
            world->update(1.0f / 60.0f);
        }
        const double rate = passes / secondsSince(runStart);
        usualRate = usualRate == 0 ? rate : usualRate;
        std::printf("%-36s %10.3f %12.1f %10.4f\n", c.name, load, rate, rate / usualRate);
        std::fflush(stdout);
        world->teardown();
    }
    if (reloadsChosen) {
        const char* count = std::getenv("RELOADS");
        reloads(count != nullptr ? std::atoi(count) : 10000);
    }
    leaveScriptedMode();
    fs::current_path(previous);
    fs::remove_all(folder);
    return 0;
}
