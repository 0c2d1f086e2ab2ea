#include "app/command_line.h"

#include <charconv>

#include "app/command_line_options.h"
#include "online/online_session.h"

namespace {

TakeArgument storesPath(std::string& path, const char* option) {
    return [&path, option](const std::string& value) {
        if (value.empty()) {
            return std::string(option) + " needs a file";
        }
        path = value;
        return std::string();
    };
}

}  // namespace

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args) {
    GameCommandLine line;
    bool hosting = false;
    bool portGiven = false;
    const std::vector<CommandLineOption> options = {
        {"help", 'h', false, setsFlag(line.help)},
        {"version", 0, false, setsFlag(line.version)},
        {"data", 0, true, storesText(line.dataDirectory, "--data needs a game folder")},
        {"host", 0, false, setsFlag(hosting)},
        {"join", 0, true,
         [&line](const std::string& value) {
             line.joinAddress = value;
             return joinAddressFault(value);
         }},
        {"record", 0, true, storesPath(line.recordPath, "--record")},
        {"shot-at-pass", 0, true,
         [&line](const std::string& value) {
             const std::size_t colon = value.find(':');
             unsigned pass = 0;
             const char* end = value.data() + (colon == std::string::npos ? 0 : colon);
             const auto [last, ec] = std::from_chars(value.data(), end, pass);
             if (colon == std::string::npos || colon + 1 == value.size() || ec != std::errc() ||
                 last != end || colon == 0) {
                 return "--shot-at-pass wants PASS:FILE, not '" + value + "'";
             }
             line.passShots.push_back({pass, value.substr(colon + 1)});
             return std::string();
         }},
        {"replay", 0, true, storesPath(line.replayPath, "--replay")},
    };
    // The host's port is the one operand, and only right after --host.
    line.error = readCommandLine(args, options, [&](const std::string& operand) {
        std::string host;
        std::uint16_t port = 0;
        if (!hosting || portGiven || !parseHostAndPort(":" + operand, host, port)) {
            return "unexpected argument '" + operand + "'";
        }
        portGiven = true;
        line.hostPort = port;
        return std::string();
    });
    if (hosting && !line.hostPort) {
        line.hostPort = OnlineOptions::defaultPort;
    }
    const int ways = (line.hostPort ? 1 : 0) + (line.joinAddress.empty() ? 0 : 1) +
                     (line.replayPath.empty() ? 0 : 1);
    if (line.error.empty() && ways > 1) {
        line.error = "--host, --join and --replay: a game is one of them";
    } else if (line.error.empty() && !line.replayPath.empty() && !line.recordPath.empty()) {
        line.error = "--record and --replay: a replay is recorded already";
    }
    return line;
}

const char* gameUsage() {
    return R"(Usage: keelar [--data DIR] [--host [PORT] | --join HOST[:PORT]] [--record FILE]
  or:  keelar [--data DIR] --replay FILE

Keelar, a naval action game for two players on one screen, or on two machines.

  --data DIR          play the game folder DIR (a mod, say) instead of the
                      usual one; it must hold the first stage, World/stage1.map
  --host [PORT]       host a game for a friend on another machine, who joins
                      it on UDP port PORT (27960 when not given); you sail
                      player 1's ship
  --join HOST[:PORT]  join the game hosted on the machine HOST; you sail
                      player 2's ship
  --record FILE       write the game's record to FILE (an input script that
                      keelar-run replays), and its last state beside it
  --replay FILE       show a recorded game in the window at real speed
  --shot-at-pass PASS:FILE
                      write a PNG screenshot of the window once an online or
                      recorded game has played PASS passes: two machines in
                      step show the same picture at the same pass
  --version           print the version
  --help              show this text

Both machines must run the same build of the game on the same game data; the
guest is refused otherwise. Online, either player's keys or pad sail your own
ship, and each machine keeps its game's record and last state beside its log,
as online-host.txt and .json or online-guest.txt and .json.

An installed keelar plays in the per-user folder $XDG_DATA_HOME/keelar
(~/.local/share/keelar when XDG_DATA_HOME is not set), which it makes: files
placed there (stages under World/, models, textures) are used before the
installed game's, and the log, log.htm, is written there. Anywhere else keelar
plays the current folder and writes its log there. With --data it plays DIR
alone.

The exit code is 0 when the game ends, 1 when it cannot run (no display to
open, a window that cannot be made) and 2 for a command line it cannot use;
each fault is one line on standard error. Without a display the game does not
start unless SDL_VIDEODRIVER=offscreen asks it to play unseen.
)";
}
