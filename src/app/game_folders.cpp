#include "app/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/build_facts.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* firstStage = "World/stage1.map";

// The first stage is what every game folder has, in whatever letter case the
// game would find it.
bool isGameFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    const GameFile stage = findGameFile((fs::absolute(folder, error) / firstStage).string());
    return stage.found && fs::is_regular_file(stage.path, error);
}

std::string normal(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// The XDG base directory rules: a relative XDG_DATA_HOME is ignored. Empty
// when there is no home either.
fs::path dataHome(const FolderFacts& facts) {
    if (fs::path(facts.xdgDataHome).is_absolute()) {
        return facts.xdgDataHome;
    }
    if (fs::path(facts.home).is_absolute()) {
        return fs::path(facts.home) / ".local" / "share";
    }
    return {};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFolder() {
    if (std::string home = environment("HOME"); !home.empty()) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The log links its style sheet by a name beside it, so a player's folder gets
// the installed one; a sheet of the player's own is kept.
void offerStyleSheet(const GameFolders& folders) {
    const fs::path own = fs::path(folders.perUser) / "log.css";
    std::error_code error;
    if (folders.roots.size() < 2 || fs::exists(own, error)) {
        return;
    }
    fs::copy_file(fs::path(folders.roots.back()) / "log.css", own, error);
}

}  // namespace

GameFolders chooseGameFolders(const FolderFacts& facts) {
    const fs::path current(facts.currentFolder);
    auto alone = [](const std::string& folder) {
        return GameFolders{folder, normal(fs::path(folder) / "log.htm"), "", {folder}};
    };
    if (facts.dataDirectory) {
        return alone(normal(current / *facts.dataDirectory));
    }
    if (!facts.executable.empty()) {
        const fs::path installed = fs::path(facts.executable).parent_path() / facts.dataFromProgram;
        if (isGameFolder(installed)) {
            const fs::path home = dataHome(facts);
            const std::string own = home.empty() ? "" : normal(home / "keelar");
            if (facts.tool) {
                GameFolders scratch{"", "", "", {normal(installed)}, true};
                if (!own.empty()) {
                    scratch.roots.insert(scratch.roots.begin(), own);
                }
                return scratch;
            }
            if (own.empty()) {
                return {};
            }
            return {own, normal(fs::path(own) / "log.htm"), own, {own, normal(installed)}};
        }
    }
    return alone(normal(current));
}

FolderFacts folderFactsOfThisProcess(const std::optional<std::string>& dataDirectory,
                                     const char* dataFromProgram) {
    std::error_code error;
    FolderFacts facts;
    facts.dataDirectory = dataDirectory;
    facts.currentFolder = fs::current_path(error).string();
    facts.executable = fs::read_symlink("/proc/self/exe", error).string();
    facts.dataFromProgram = dataFromProgram;
    facts.xdgDataHome = environment("XDG_DATA_HOME");
    facts.home = homeFolder();
    return facts;
}

bool checkGivenGameFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        const bool there = fs::exists(folder, error);
        reportFault(folder, "not a game folder", there ? "not a folder" : "no such folder");
        return false;
    }
    if (!isGameFolder(folder)) {
        reportFault(folder, "not a game folder", std::string("it has no ") + firstStage);
        return false;
    }
    return true;
}

bool makeScratchFolder(GameFolders& folders) {
    static std::string made;
    if (!folders.wantsScratch) {
        return true;
    }
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "keelar-run.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        reportFault(pattern, "cannot make a scratch folder", std::strerror(errno));
        return false;
    }
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    });
    folders.working = made;
    folders.log = normal(fs::path(made) / "log.htm");
    folders.wantsScratch = false;
    return true;
}

bool enterGameFolders(const GameFolders& folders) {
    if (folders.working.empty()) {
        reportFault("keelar", "no per-user game folder", "neither XDG_DATA_HOME nor HOME is set");
        return false;
    }
    std::error_code error;
    if (!folders.perUser.empty()) {
        fs::create_directories(folders.perUser, error);
        if (error) {
            reportFault(folders.perUser, "cannot make the per-user game folder", error.message());
            return false;
        }
        offerStyleSheet(folders);
    }
    const std::string& folder = folders.working;
    if (!fs::is_directory(folder, error)) {
        reportFault(folder, "the game folder does not exist");
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        reportFault(folder, "cannot enter the game folder", std::strerror(errno));
        return false;
    }
    setGameRoots(folders.roots);
    return true;
}
