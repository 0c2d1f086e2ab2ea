#include "game_folder.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

GameFolder::GameFolder() {
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() / ("keelar-e2e-" + std::to_string(getpid()) +
                                                         "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder / "World");
    path_ = folder.string();
}

GameFolder::~GameFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void GameFolder::write(const std::string& relative, const std::string& text) const {
    const fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string GameFolder::read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GameFolder::exists(const std::string& relative) const {
    return fs::exists(fs::path(path_) / relative);
}

JsonValue GameFolder::dump(const std::string& relative) const {
    if (!exists(relative)) {
        throw std::runtime_error("the runner wrote no " + relative);
    }
    JsonValue value;
    std::string error;
    if (!parseJson(read(relative), value, error)) {
        throw std::runtime_error(relative + " is not JSON: " + error);
    }
    return value;
}
