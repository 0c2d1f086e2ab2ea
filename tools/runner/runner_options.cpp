#include "runner_options.h"

#include "app/command_line_options.h"
#include "platform/win32/scripted_platform.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "online/online_session.h"

namespace {

static_assert(scriptedClockLimitSeconds == 1e9 && scriptedTickSeconds == 1e-9,
              "the messages below name the clock's limit and tick");

// from_chars is locale-independent, unlike strtod.
bool parseSeconds(const std::string& text, double& out, double most) {
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && last == end && out >= 0.0 && out <= most;
}

bool parseSeed(const std::string& text, unsigned& out) {
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && last == end;
}

bool parseTimedOutput(const std::string& text, TimedOutput& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return false;
    }
    out.path = text.substr(colon + 1);
    // However late: what the run does not reach is written when it ends.
    return parseSeconds(text.substr(0, colon), out.seconds, std::numeric_limits<double>::max());
}

}  // namespace

ParsedOptions parseRunnerOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    RunnerOptions& options = result.options;
    // A step shorter than the clock's tick would never end a run.
    auto seconds = [](auto& out, const char* name, bool step) {
        return [&out, name, step](const std::string& value) {
            double parsed = 0.0;
            if (!parseSeconds(value, parsed, scriptedClockLimitSeconds) ||
                (step && parsed < scriptedTickSeconds)) {
                const char* wants = step ? "a positive number of seconds from 1e-9 to 1e9"
                                         : "a number of seconds from 0 to 1e9";
                return std::string(name) + " wants " + wants + ", not '" + value + "'";
            }
            out = parsed;
            return std::string();
        };
    };
    auto timed = [](std::vector<TimedOutput>& outputs, const char* name) {
        return [&outputs, name](const std::string& value) {
            TimedOutput output;
            if (!parseTimedOutput(value, output)) {
                return std::string(name) + " wants SECONDS:FILE, not '" + value + "'";
            }
            outputs.push_back(output);
            return std::string();
        };
    };
    std::optional<std::string> data;
    const std::vector<CommandLineOption> table = {
        {"help", 'h', false, setsFlag(options.help)},
        {"version", 0, false, setsFlag(options.version)},
        {"data", 0, true, storesText(data, "--data needs a game folder")},
        {"step", 0, true, seconds(options.step, "--step", true)},
        {"until", 0, true, seconds(options.until, "--until", false)},
        {"seed", 0, true,
         [&options](const std::string& value) {
             unsigned seed = 0;
             if (!parseSeed(value, seed)) {
                 return "--seed wants a whole number, not '" + value + "'";
             }
             options.seed = seed;
             return std::string();
         }},
        {"dump", 0, true,
         [&options](const std::string& path) {
             if (path.empty()) {
                 return std::string("--dump needs a file");
             }
             options.dumpPath = path;
             return std::string();
         }},
        {"dump-at", 0, true, timed(options.dumpsAt, "--dump-at")},
        {"shot-at", 0, true, timed(options.shotsAt, "--shot-at")},
        {"settings", 0, true,
         [&options](const std::string& path) {
             if (path.empty()) {
                 return std::string("--settings needs a file");
             }
             options.settingsPath = path;
             return std::string();
         }},
        {"no-draw", 0, false, setsFlag(options.noDraw)},
        {"timedemo", 0, false, setsFlag(options.timedemo)},
        {"size", 0, true,
         [&options](const std::string& value) {
             options.size = displayModeNamed(value);
             if (options.size) {
                 return std::string();
             }
             std::string names;
             for (const DisplayMode& mode : displayModes) {
                 names += (names.empty() ? "" : ", ") + displayModeName(mode);
             }
             return "--size wants one of the menu's sizes (" + names + "), not '" + value + "'";
         }},
        {"real-time", 0, false, setsFlag(options.realTime)},
        {"record", 0, true,
         [&options](const std::string& path) {
             if (path.empty()) {
                 return std::string("--record needs a file");
             }
             options.recordPath = path;
             return std::string();
         }},
        {"host", 0, true,
         [&options](const std::string& value) {
             std::string host;
             std::uint16_t port = 0;
             if (!parseHostAndPort(":" + value, host, port)) {
                 return "--host wants a port from 0 to 65535, not '" + value + "'";
             }
             options.hostPort = port;
             return std::string();
         }},
        {"join", 0, true,
         [&options](const std::string& value) {
             options.joinAddress = value;
             return joinAddressFault(value);
         }},
        {"delay", 0, true,
         [&options](const std::string& value) {
             unsigned delay = 0;
             if (!parseSeed(value, delay) || delay < wire::minDelay || delay > wire::maxDelay) {
                 return "--delay wants a number of passes from 2 to 8, not '" + value + "'";
             }
             options.delay = static_cast<int>(delay);
             return std::string();
         }},
    };
    result.error = readCommandLine(args, table, [&options](const std::string& script) {
        if (!options.scriptPath.empty()) {
            return "one script only: '" + options.scriptPath + "' and '" + script + "'";
        }
        options.scriptPath = script;
        return std::string();
    });
    if (data) {
        options.dataDirectory = *data;
        options.dataGiven = true;
    }
    if (result.error.empty() && options.scriptPath.empty() && !options.help && !options.version) {
        result.error = "no input script given";
    }
    if (result.error.empty() && options.hostPort && !options.joinAddress.empty()) {
        result.error = "--host and --join: one machine either hosts or joins";
    }
    return result;
}

const char* runnerUsage() {
    return R"(Usage: keelar-run SCRIPT [options]

Runs the whole game (intro, menu, game, shutdown) headless, driven by the input
script SCRIPT on a virtual clock, and writes state dumps and screenshots.

  --data DIR             the game folder to run in, holding World/stage1.map
                         (default: where keelar would play: the current
                         folder, or the per-user folder when installed; see
                         keelar --help)
  --step SECONDS         virtual time of one pass of the main loop (default 1/60)
  --until SECONDS        stop once the virtual clock reaches this time
                         (default: the script's last event plus one second)
  --seed N               seed the game's random numbers with N (1 when not given)
  --settings FILE        read the player's settings from FILE and write them
                         back there when the menu changes one (without it a
                         run reads and writes none, so that it always plays
                         the same)
  --dump FILE            write the state dump (JSON) when the run ends
  --dump-at SECONDS:FILE write a state dump once the clock reaches SECONDS
  --shot-at SECONDS:FILE write a PNG screenshot once the clock reaches SECONDS
  --size WIDTHxHEIGHT    open the window at one of the menu's sizes (800x600,
                         1024x768, 1280x960, 1280x1024) instead of the game's
                         start-up size, for measuring at that size
  --no-draw              skip drawing (passes with a screenshot due still draw)
  --timedemo             present frames at once and print real-time frame
                         statistics for drawing and updating and the wall
                         time at the end
  --record FILE          play the game on the fixed step of 1/60 s and write
                         its record (a script that replays it) to FILE and its
                         last dump beside it, as FILE's name with .json
  --host PORT            host an online game on the UDP port (0: any free
                         one, printed); this machine plays player 1
  --join HOST[:PORT]     join the online game hosted there (port 27960 when
                         not given); this machine plays player 2
  --delay PASSES         the input delay of an online game, 2 to 8, instead
                         of the one chosen from the round trip (the host's
                         counts)
  --real-time            run a pass a step of the machine's clock, and online
                         let a pass of the game that waits for the other
                         machine go on, as the game does, instead of holding
                         the virtual clock: the script's keys land where the
                         network lets them, and only the records tell where
  --version              print the version
  --help                 show this text

The calendar time the game sees is fixed at 2007-04-01 09:05:00 local time.
Online, each wait for the other machine holds the virtual clock, so a pass of
the game is a pass of the script; both machines leave their game's record and
last dump beside their logs as online-host.txt/.json and online-guest.txt/.json.
A script may hold option lines (seed, start-time, start game, until) as a
record does; the command line's options come before them.
The intro (the game folder's Intro.avi) plays first and takes its length of
virtual time: keys pressed during it are lost, screenshots show its pictures,
and dumps due during it are written by the first pass after it.
Paths are taken relative to the folder the runner was started in. Dumps and
screenshots asked for a time the run does not reach (it ended first) are
written when it ends; a screenshot with no window left to take it from fails.
An output is written whole or not at all, and one named by something that is
not a regular file, or by the script, is refused.
The virtual clock holds times up to 1e9 seconds and steps of at least 1e-9;
every time (options, script events, the run's end) must lie within that, and
a run may take at most 1e9 passes, so that every run ends.
The exit code is 0 after a clean run, 1 when the script, the game folder, the
window or an output fails, 2 for a command line or a run length it cannot
use; each fault is one line on standard error.

Script lines (one event each; '#' starts a comment):
  0.50 key down RETURN     key down/up/tap NAME: A..Z 0..9 SPACE RETURN ESCAPE
  0.60 key up RETURN         BACK UP DOWN LEFT RIGHT NUMPAD0..9 OEM_3 F1..F12 0xC0
  2.00 pad 0 connect       pad 0|1 connect/disconnect
  2.00 pad 0 button A down   buttons A B X Y START BACK LB RB LS RS UP DOWN LEFT RIGHT
  2.00 pad 0 lx -32768       axes lx ly rx ry -32768..32767, triggers lt rt 0..255
  9.00 key tap T           down now, up one clock step later
  9.50 window close        window close/activate/deactivate/minimize/restore,
                             move begin/end

Example:
  keelar-run start.txt --data build/game --dump end.json --shot-at 5:menu.png
)";
}
