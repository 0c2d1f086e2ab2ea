#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game_folders.h"
#include "fuzz_check.h"
#include "output_paths.h"
#include "platform/win32/input_script_file.h"
#include "runner_options.h"

namespace {

namespace fs = std::filesystem;

// A fixed name, so that seeds can name its files: a script, a folder for
// outputs and a game folder. Nothing is written anywhere else.
const fs::path& scratch() {
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / "keelar_command_line_fuzz";
        fs::create_directories(made / "out");
        fs::create_directories(made / "game/World");
        std::ofstream(made / "game/World/stage1.map") << "[Players]\n0 0 0\n50 0 0\n";
        std::ofstream(made / "script.txt") << "0.5 key tap RETURN\n2 pad 0 connect\n";
        return made;
    }();
    return folder;
}

bool isFinite(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0;
}

// A folder given is played alone, once it is found to be a game folder.
void chooseFolders(const std::optional<std::string>& given) {
    if (given && !checkGivenGameFolder(*given)) {
        return;
    }
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(given));
    require(!given || (!folders.working.empty() && folders.roots == std::vector{folders.working}),
            "a given game folder not played alone");
}

// What the runner does with its command line before the game starts: parse,
// anchor the paths, read the script, check the outputs, choose the folders.
void runnerCommandLine(const std::vector<std::string>& args) {
    ParsedOptions parsed = parseRunnerOptions(args);
    if (!parsed.error.empty() || parsed.options.help || parsed.options.version) {
        return;
    }
    RunnerOptions& options = parsed.options;
    require(!options.scriptPath.empty() && options.step > 0.0 && std::isfinite(options.step) &&
                (!options.until || isFinite(*options.until)),
            "options accepted out of range");
    for (const auto* outputs : {&options.dumpsAt, &options.shotsAt}) {
        for (const TimedOutput& output : *outputs) {
            require(isFinite(output.seconds) && !output.path.empty(), "an output accepted wrongly");
        }
    }
    anchorPaths(options);
    // An empty --data stays empty, and means the working folder.
    require(fs::path(options.scriptPath).is_absolute() &&
                (options.dataDirectory.empty() || fs::path(options.dataDirectory).is_absolute()),
            "a path left relative");
    // Only the scratch folder's files are read, whatever the input names.
    if (options.scriptPath.starts_with(scratch().string() + "/")) {
        InputScript script;
        ScriptError error;
        loadInputScript(options.scriptPath, script, error);
    }
    firstUnwritableOutput(options);
    chooseFolders(options.dataGiven ? std::optional(options.dataDirectory) : std::nullopt);
}

}  // namespace

// Each input is a command line, its arguments separated by NUL bytes, given to
// the runner and to the game.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch();
    std::vector<std::string> args;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    runnerCommandLine(args);
    const GameCommandLine game = parseGameCommandLine(args);
    if (game.error.empty()) {
        require(!game.dataDirectory || !game.dataDirectory->empty(), "the game took no folder");
        chooseFolders(game.dataDirectory);
    }
    return 0;
}
