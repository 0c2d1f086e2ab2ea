#include "output_paths.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string outputPathProblem(const std::string& path) {
    std::error_code error;
    const fs::path file(path);
    // What is there already is replaced by a regular file (replaceFile), so a
    // pipe or a device would never see the output, nor a link's target.
    switch (fs::symlink_status(file, error).type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            break;
        case fs::file_type::directory:
            return "is a folder, not a file";
        case fs::file_type::symlink:
            return "is a symbolic link, not a file";
        default:
            return "is not a regular file";
    }
    fs::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (!fs::is_directory(folder, error)) {
        return "its folder " + folder.string() + " does not exist";
    }
    if (access(folder.c_str(), W_OK) != 0) {
        return "its folder " + folder.string() + " is not writable";
    }
    if (fs::exists(file, error) && access(file.c_str(), W_OK) != 0) {
        return "is not writable";
    }
    return "";
}

void anchorPaths(RunnerOptions& options) {
    auto anchor = [](std::string& path) {
        if (!path.empty()) {
            std::error_code error;
            const fs::path absolute = fs::absolute(path, error);
            if (!error) {
                path = absolute.lexically_normal().string();
            }
        }
    };
    anchor(options.scriptPath);
    anchor(options.dataDirectory);
    anchor(options.dumpPath);
    anchor(options.recordPath);
    anchor(options.settingsPath);
    for (TimedOutput& output : options.dumpsAt) {
        anchor(output.path);
    }
    for (TimedOutput& output : options.shotsAt) {
        anchor(output.path);
    }
}

std::optional<UnwritableOutput> firstUnwritableOutput(const RunnerOptions& options) {
    std::vector<std::string> paths;
    if (!options.recordPath.empty()) {
        paths.push_back(options.recordPath);
    }
    if (!options.dumpPath.empty()) {
        paths.push_back(options.dumpPath);
    }
    for (const auto* outputs : {&options.dumpsAt, &options.shotsAt}) {
        for (const TimedOutput& output : *outputs) {
            paths.push_back(output.path);
        }
    }
    for (const std::string& path : paths) {
        if (std::string problem = outputPathProblem(path); !problem.empty()) {
            return UnwritableOutput{path, std::move(problem)};
        }
        std::error_code error;
        if (path == options.scriptPath || fs::equivalent(path, options.scriptPath, error)) {
            return UnwritableOutput{path, "is the input script"};
        }
    }
    return std::nullopt;
}
