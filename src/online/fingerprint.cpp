#include "online/fingerprint.h"

#include <xxhash.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/build_facts.h"
#include "platform/files/file_reader.h"

namespace {

namespace fs = std::filesystem;

struct DataFolder {
    const char* name;
    FileKind kind;
};

constexpr DataFolder dataFolders[] = {
    {"world", FileKind::Stage},
    {"models", FileKind::Model},
    {"textures", FileKind::Texture},
    {"audio", FileKind::SoundBank},
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every file under the root's data folders, by its name in lower case.
void gatherFiles(const fs::path& root,
                 std::map<std::string, std::pair<fs::path, FileKind>>& files) {
    std::error_code error;
    for (const fs::directory_entry& top : fs::directory_iterator(root, error)) {
        const std::string name = lowerCase(top.path().filename().string());
        const auto folder = std::find_if(std::begin(dataFolders), std::end(dataFolders),
                                         [&](const DataFolder& f) { return name == f.name; });
        if (folder == std::end(dataFolders) || !top.is_directory(error)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(top.path(), error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error)) {
                const std::string key =
                    lowerCase(fs::relative(it->path(), root, error).generic_string());
                files.emplace(key, std::make_pair(it->path(), folder->kind));
            }
        }
    }
}

}  // namespace

std::string buildIdentity() {
    const FileContents self = readFile("/proc/self/exe", FileKind::Video);
    const XXH64_hash_t hash = XXH3_64bits(self.bytes.data(), self.bytes.size());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(keelarVersion()) + " " + text;
}

std::uint64_t gameDataHash(const std::vector<std::string>& roots) {
    std::map<std::string, std::pair<fs::path, FileKind>> files;
    for (const std::string& root : roots.empty() ? std::vector<std::string>{"."} : roots) {
        gatherFiles(root, files);
    }
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    for (const auto& [name, file] : files) {
        const FileContents contents = readFile(file.first.string(), file.second);
        XXH3_64bits_update(state, name.data(), name.size() + 1);
        const std::uint64_t size = contents.ok() ? contents.bytes.size() : ~0ULL;
        XXH3_64bits_update(state, &size, sizeof size);
        XXH3_64bits_update(state, contents.bytes.data(), contents.bytes.size());
    }
    const std::uint64_t hash = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return hash;
}

std::uint64_t textHash(std::string_view text) {
    return XXH3_64bits(text.data(), text.size());
}
