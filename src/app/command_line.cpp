#include "app/command_line.h"

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args) {
    GameCommandLine line;
    for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--data") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                line.error = "--data needs a game folder";
            } else {
                line.dataDirectory = args[++i];
            }
        } else if (arg.starts_with("-")) {
            line.error = "unknown option '" + arg + "'";
        } else {
            line.error = "unexpected argument '" + arg + "'";
        }
    }
    return line;
}

const char* gameUsage() {
    return R"(usage: keelar [--data DIR]

Keelar, a naval action game for two players on one screen.

  --data DIR   play the game folder DIR (a mod, say) instead of the usual one
  --version    print the version
  --help       show this text

An installed keelar plays in the per-user folder $XDG_DATA_HOME/keelar
(~/.local/share/keelar when XDG_DATA_HOME is not set), which it makes: files
placed there (stages under World/, models, textures) are used before the
installed game's, and the log, log.htm, is written there. Anywhere else keelar
plays the current folder and writes its log there. With --data it plays DIR
alone.
)";
}
