#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_lines.h"
#include "fuzz_check.h"
#include "game_folder.h"
#include "platform/files/file_names.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"

namespace {

namespace fs = std::filesystem;

// A small game folder with what a careless player leaves in one: names that
// differ only in case, a pipe, a device, a link to a folder and one to nothing.
const std::string& gameFolder() {
    static const std::string root = [] {
        const fs::path folder = makeGameFolder("files");
        fs::create_directories(folder / "World");
        fs::create_directories(folder / "Textures/Sub");
        fs::create_directories(folder / "textures");
        fs::create_directories(folder / "Audio");
        for (const char* name : {"World/Stage1.map", "World/stage1.MAP", "Textures/Sub/Sea.DDS",
                                 "textures/sea.dds", "Models.x"}) {
            std::ofstream(folder / name) << name;
        }
        mkfifo((folder / "World/pipe.map").c_str(), 0600);
        fs::create_symlink("/dev/zero", folder / "Textures/zero.dds");
        fs::create_symlink("Sub", folder / "Textures/Link");
        fs::create_symlink("gone", folder / "Audio/dangling.xwb");
        return folder.string();
    }();
    return root;
}

// The name's components as the game reads them, "/" or "\\" between them.
std::vector<std::string_view> componentsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (const std::string_view part = path.substr(start, end - start);
            !part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool sameButForCase(const std::vector<std::string_view>& a,
                    const std::vector<std::string_view>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](std::string_view x, std::string_view y) { return lowerCased(x) == lowerCased(y); });
}

// A file of the input's bytes reads back whole; one over its kind's limit is
// refused.
void readBack(FileKind kind, std::string_view bytes) {
    const std::string path = gameFolder() + "/fuzz.bin";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const FileContents file = readFile(path, kind);
    if (bytes.size() > maxFileBytes(kind)) {
        require(file.fault == FileFault::TooLarge && file.bytes.empty(),
                "an over-long file was read");
    } else {
        require(file.ok() && file.reason.empty() &&
                    std::string_view(reinterpret_cast<const char*>(file.bytes.data()),
                                     file.bytes.size()) == bytes,
                file.ok() ? "a file did not read back as written" : file.reason.c_str());
    }
}

// A name the game would look up is found inside the folder, component by
// component the same but for case, and spelled as asked when such a file is
// there; what is found reads as its type allows.
void lookUp(FileKind kind, std::string_view name) {
    if (!isInsideGameFolder(name)) {
        return;
    }
    const GameFile found = findGameFile(name);
    const FileContents file = readGameFile(name, kind);
    if (!found.found) {
        require(file.fault == FileFault::Missing && file.path == name, "a name not found was read");
        return;
    }
    const std::string& root = gameFolder();
    require(found.path == root || found.path.starts_with(root + "/"), "a name left the folder");
    const std::vector<std::string_view> parts = componentsOf(name);
    require(sameButForCase(componentsOf(std::string_view(found.path).substr(root.size())), parts),
            "a name found another file");
    std::string asked = root;
    for (std::string_view part : parts) {
        asked.append("/").append(part);
    }
    require(access(asked.c_str(), F_OK) != 0 || found.path == asked,
            "a name spelled as on disk found another spelling");
    require(file.path == found.path && file.ok() == (probeFile(found.path) == FileFault::None),
            "a file found read other than its type allows");
}

// The line reader keeps at most its limit of each line, and numbers every line
// the text holds.
void readLines(std::string_view text, std::size_t limit) {
    TextLines lines(text, limit);
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t expected = feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
    std::size_t count = 0;
    for (TextLines::Line line; lines.next(line);) {
        ++count;
        require(line.number == static_cast<int>(count), "lines numbered out of turn");
        require(line.text.size() <= limit && line.text.find('\n') == std::string_view::npos,
                "a line kept more than its limit");
        require(line.terminated == (count <= feeds), "a line ended wrongly");
    }
    require(count == expected, "lines lost or made up");
}

}  // namespace

// Each input is a byte choosing the file's kind, one giving a line limit, a
// name up to a NUL byte and a file's contents after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto kind = static_cast<FileKind>(data[0] % 7);
    const std::size_t limit = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view name = rest.substr(0, split);
    const std::string_view contents = rest.substr(std::min(split + 1, rest.size()));
    readBack(kind, contents);
    lookUp(kind, name);
    readLines(contents, limit);
    return 0;
}
