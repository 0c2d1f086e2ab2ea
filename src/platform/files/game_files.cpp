#include "platform/files/game_files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/files/file_names.h"

namespace {

std::vector<std::string>& roots() {
    static std::vector<std::string> list;
    return list;
}

// A folder's entries in byte order, each beside its lower-cased spelling.
struct Listing {
    std::vector<std::string> names;
    std::vector<std::string> lower;
};

// Keyed by the folder's absolute path, so that a change of working folder
// cannot mix two folders up.
std::map<std::string, Listing>& listings() {
    static std::map<std::string, Listing> kept;
    return kept;
}

Listing listFolder(const std::string& folder) {
    Listing listing;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                listing.names.emplace_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(listing.names.begin(), listing.names.end());
    for (const std::string& name : listing.names) {
        listing.lower.push_back(lowerCased(name));
    }
    return listing;
}

// The first entry in byte order that matches without case; empty if none.
std::string sameButForCase(const Listing& listing, std::string_view component) {
    const auto same = std::find(listing.lower.begin(), listing.lower.end(), lowerCased(component));
    return same == listing.lower.end() ? std::string()
                                       : listing.names[std::size_t(same - listing.lower.begin())];
}

std::string absoluteOf(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') {
        return folder;
    }
    std::error_code ignored;
    return (std::filesystem::current_path(ignored) / folder).lexically_normal().string();
}

std::string joined(const std::string& folder, std::string_view entry) {
    if (folder.empty()) {
        return std::string(entry);
    }
    return folder.back() == '/' ? folder + std::string(entry) : folder + "/" + std::string(entry);
}

bool exists(const std::string& path) {
    return access(path.empty() ? "." : path.c_str(), F_OK) == 0;
}

// A kept listing that misses the component, or names an entry gone since,
// gives way to a fresh one.
std::string entryFor(const std::string& folder, std::string_view component) {
    const std::string key = absoluteOf(folder);
    auto kept = listings().find(key);
    if (kept != listings().end()) {
        std::string entry = sameButForCase(kept->second, component);
        if (!entry.empty() && exists(joined(key, entry))) {
            return entry;
        }
        kept->second = listFolder(key);
    } else {
        kept = listings().emplace(key, listFolder(key)).first;
    }
    return sameButForCase(kept->second, component);
}

std::vector<std::string_view> componentsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// The path below base that the parts mean, or empty when there is none.
std::string search(const std::string& base, const std::vector<std::string_view>& parts) {
    std::string exact = base;
    for (std::string_view part : parts) {
        exact = joined(exact, part);
    }
    if (exists(exact)) {
        return exact.empty() ? "." : exact;
    }
    std::string path = base;
    for (std::string_view part : parts) {
        if (std::string spelled = joined(path, part); exists(spelled)) {
            path = std::move(spelled);
            continue;
        }
        const std::string entry = entryFor(path, part);
        if (entry.empty()) {
            return "";
        }
        path = joined(path, entry);
    }
    return path;
}

}  // namespace

void setGameRoots(std::vector<std::string> list) {
    roots() = std::move(list);
}

const std::vector<std::string>& gameRoots() {
    static const std::vector<std::string> workingFolder{""};
    return roots().empty() ? workingFolder : roots();
}

void forgetFolderListings() {
    listings().clear();
}

GameFile findGameFile(std::string_view path) {
    const std::vector<std::string_view> parts = componentsOf(path);
    const bool absolute = !path.empty() && path.front() == '/';
    static const std::vector<std::string> top{"/"};
    for (const std::string& base : absolute ? top : gameRoots()) {
        if (std::string found = search(base, parts); !found.empty()) {
            return GameFile{true, std::move(found)};
        }
    }
    return GameFile{false, std::string(path)};
}
