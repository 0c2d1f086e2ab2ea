#include "app/command_line.h"

#include "app/command_line_options.h"

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args) {
    GameCommandLine line;
    const std::vector<CommandLineOption> options = {
        {"help", 'h', false, setsFlag(line.help)},
        {"version", 0, false, setsFlag(line.version)},
        {"data", 0, true, storesText(line.dataDirectory, "--data needs a game folder")},
    };
    line.error = readCommandLine(args, options, [](const std::string& operand) {
        return "unexpected argument '" + operand + "'";
    });
    return line;
}

const char* gameUsage() {
    return R"(usage: keelar [--data DIR]

Keelar, a naval action game for two players on one screen.

  --data DIR   play the game folder DIR (a mod, say) instead of the usual one;
               it must hold the first stage, World/stage1.map
  --version    print the version
  --help       show this text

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
