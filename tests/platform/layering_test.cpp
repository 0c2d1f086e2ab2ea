#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> out;
    for (std::string w; in >> w;) {
        out.insert(w);
    }
    return out;
}

const std::string platform =
    "platform/files platform/win32 platform/xinput platform/xact platform/dshow platform/d3d9 "
    "platform/net ";
const std::string game = "app game entities ui media debug online ";

// Each folder of src/ and the folders it may include besides itself, lowest
// first: formats hold no platform code; the platform's services stand on the
// file layer, the device on all of them and the video player on the device;
// the game's subsystems, which call one another freely, reach the machine only
// through the platform's headers. The entities speak to the world alone: its
// sound, its HUD and the application are the world's to call.
struct FolderRule {
    FolderRule(std::string folder, const std::string& mayInclude)
        : folder(std::move(folder)), mayInclude(words(mayInclude)) {}
    std::string folder;
    std::set<std::string> mayInclude;
};

const std::vector<FolderRule> folderRules = {
    {"math", ""},
    {"formats", "math"},
    {"platform/files", ""},
    {"platform/win32", "platform/xinput platform/xact platform/files formats math"},
    {"platform/xinput", "platform/win32 platform/xact platform/files formats math"},
    {"platform/xact", "platform/win32 platform/xinput platform/files formats math"},
    {"platform/d3d9", "platform/win32 platform/xinput platform/xact platform/files formats math"},
    {"platform/dshow", platform + "formats math"},
    {"platform/net", ""},
    {"util", platform + "formats math"},
    {"render", "util " + platform + "formats math"},
    {"app", game + "render util " + platform + "formats math"},
    {"game", game + "render util " + platform + "formats math"},
    {"entities", "game render util " + platform + "formats math"},
    {"ui", game + "render util " + platform + "formats math"},
    {"media", game + "render util " + platform + "formats math"},
    {"debug", game + "render util " + platform + "formats math"},
    {"online", game + "render util " + platform + "formats math"},
};

// The libraries only src/platform/ may include, in src/; tools, benchmarks and
// fuzz targets are held to the first four.
const std::regex platformLibraries(
    R"(^\s*#\s*include\s*[<"](SDL[^>"]*|epoxy/[^>"]*|GL/[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*|F(Audio|ACT|3DAudio)[^>"]*|jpeglib\.h|enet/[^>"]*)[>"])");
const std::regex displayLibraries(
    R"(^\s*#\s*include\s*[<"](SDL[^>"]*|epoxy/[^>"]*|GL/[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*)[>"])");
const std::regex projectInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");

std::string sourceRoot() {
    // The build compiles this file by its full path, which leads back to the tree.
    const char* fromEnvironment = std::getenv("KEELAR_SOURCE_DIR");
    return fromEnvironment != nullptr
               ? std::string(fromEnvironment)
               : fs::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// "platform/win32/clock.h" -> "platform/win32", "game/tuning.h" -> "game";
// a name without a folder is the including file's own.
std::string folderOf(const std::string& path, const std::string& own) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) {
        return own;
    }
    const std::string top = path.substr(0, first);
    if (top != "platform") {
        return top;
    }
    return path.substr(0, path.find('/', first + 1));
}

// Calls visit(file relative to root, line number, line) for every line of
// every header and source under root/folder.
void forEachLine(const fs::path& root, const std::string& folder,
                 const std::function<void(const std::string&, int, const std::string&)>& visit) {
    const fs::path base = root / folder;
    if (!fs::exists(base)) {
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
            continue;
        }
        const std::string relative = fs::relative(path, root).generic_string();
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            visit(relative, number, line);
        }
    }
}

// Every include in src/ that crosses the table, and every file in a folder
// the table does not know, one line each.
std::vector<std::string> layeringFaults(const fs::path& root) {
    std::vector<std::string> faults;
    std::set<std::string> unknown;
    forEachLine(root, "src", [&](const std::string& file, int number, const std::string& line) {
        const std::string own = folderOf(file.substr(4), "");
        const auto rule = std::find_if(folderRules.begin(), folderRules.end(),
                                       [&](const FolderRule& r) { return r.folder == own; });
        if (rule == folderRules.end()) {
            if (unknown.insert(own).second) {
                faults.push_back(file + ": folder " + own + " has no row in the layering table");
            }
            return;
        }
        if (line.find('#') == std::string::npos) {
            return;
        }
        const std::string where = file + ":" + std::to_string(number) + ": ";
        std::smatch include;
        if (std::regex_search(line, include, projectInclude)) {
            const std::string target = folderOf(include[1], own);
            if (target != own && !rule->mayInclude.contains(target)) {
                faults.push_back(where + own + " may not include " + target + ": " + line);
            }
        }
        if (!own.starts_with("platform/") && std::regex_search(line, platformLibraries)) {
            faults.push_back(where + "only the platform includes this library: " + line);
        }
    });
    for (const char* folder : {"tools", "bench", "fuzz"}) {
        forEachLine(root, folder,
                    [&](const std::string& file, int number, const std::string& line) {
                        if (std::regex_search(line, displayLibraries)) {
                            faults.push_back(file + ":" + std::to_string(number) + ": " + line);
                        }
                    });
    }
    return faults;
}

// What docs/faults.md lets only one file of src/ do for all the others: throw
// (a reader's refusal), catch (that refusal, and running out of memory while
// reading a file) and write to standard error (the fault line).
struct FaultRule {
    std::regex code;
    std::set<std::string> onlyIn;
    const char* what;
};

const std::vector<FaultRule>& faultRules() {
    static const std::vector<FaultRule> rules = {
        {std::regex(R"(\bthrow\b)"), {"src/formats/format_fault.h"}, "throws"},
        {std::regex(R"(\bcatch\s*\()"),
         {"src/formats/format_fault.h", "src/platform/files/file_reader.cpp"},
         "catches"},
        {std::regex(R"(\b(stderr|cerr|perror)\b)"),
         {"src/platform/files/report.cpp"},
         "writes to standard error"},
    };
    return rules;
}

std::vector<std::string> faultPolicyBreaches(const fs::path& root) {
    std::vector<std::string> breaches;
    forEachLine(root, "src", [&](const std::string& file, int number, const std::string& line) {
        const std::string code = line.substr(0, line.find("//"));
        for (const FaultRule& rule : faultRules()) {
            if (!rule.onlyIn.contains(file) && std::regex_search(code, rule.code)) {
                breaches.push_back(file + ":" + std::to_string(number) + ": " + rule.what + ": " +
                                   line);
            }
        }
    });
    return breaches;
}

// Runs find on a tree of one file holding the one line, for each case, and
// expects the one fault it names (or none).
struct TreeCase {
    const char* file;
    const char* line;
    const char* fault;  // part of the one expected report; empty for none
};

void expectEachCaseFound(const std::vector<TreeCase>& cases,
                         const std::function<std::vector<std::string>(const fs::path&)>& find) {
    const fs::path root =
        fs::temp_directory_path() / ("keelar-layering-" + std::to_string(::getpid()));
    for (const TreeCase& c : cases) {
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << c.line << "\n";
        const std::vector<std::string> faults = find(root);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty())
                << c.file << " " << c.line << ": " << ::testing::PrintToString(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u)
                << c.file << " " << c.line << ": " << ::testing::PrintToString(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
    fs::remove_all(root);
}

TEST(Layering, TheTreeKeepsToTheTable) {
    const std::string root = sourceRoot();
    ASSERT_TRUE(fs::exists(fs::path(root) / "src" / "formats")) << "no sources under " << root;
    const std::vector<std::string> faults = layeringFaults(root);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// A small tree with one file in it shows each kind of crossing being caught.
TEST(Layering, EachKindOfCrossingIsReported) {
    expectEachCaseFound(
        {
            {"src/formats/reader.cpp", "#include \"platform/win32/clock.h\"",
             "formats may not include platform/win32"},
            {"src/formats/reader.cpp", "#include \"platform/xinput/controller.h\"",
             "formats may not include platform/xinput"},
            {"src/formats/reader.cpp", "#include \"game/tuning.h\"",
             "formats may not include game"},
            {"src/platform/files/read.cpp", "#include \"platform/win32/clock.h\"",
             "platform/files may not include platform/win32"},
            {"src/platform/d3d9/device.cpp", "#include \"platform/dshow/video_player.h\"",
             "platform/d3d9 may not include platform/dshow"},
            {"src/render/draw.cpp", "#include \"ui/hud.h\"", "render may not include ui"},
            {"src/entities/weapon.cpp", "#include \"media/sound_engine.h\"",
             "entities may not include media"},
            {"src/entities/pickups.cpp", "#include \"ui/hud.h\"", "entities may not include ui"},
            {"src/entities/building.h", "#include \"app/frame_timer.h\"",
             "entities may not include app"},
            {"src/entities/ship.cpp", "#include \"game/game_world.h\"", ""},
            {"src/game/world.cpp", "#include <SDL.h>", "only the platform includes this library"},
            {"src/media/video.cpp", "  #  include <libavcodec/avcodec.h>",
             "only the platform includes this library"},
            {"src/sound/mixer.cpp", "", "folder sound has no row in the layering table"},
            {"tools/runner/run.cpp", "#include <epoxy/gl.h>", "tools/runner/run.cpp:1"},
            {"src/formats/reader.cpp", "#include \"formats/x_file.h\"", ""},
            {"src/formats/reader.cpp", "#include \"math/vector3.h\"", ""},
            {"src/formats/reader.cpp", "#include \"x_tokens.h\"", ""},
            {"src/game/world.cpp", "#include \"platform/files/report.h\"", ""},
            {"src/platform/xact/engine.cpp", "#include <FACT.h>", ""},
            {"tools/gamedata/writer.cpp", "#include <jpeglib.h>", ""},
        },
        layeringFaults);
}

TEST(FaultPolicy, TheTreeKeepsToIt) {
    const std::vector<std::string> breaches = faultPolicyBreaches(sourceRoot());
    EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
}

TEST(FaultPolicy, EachBreachIsReported) {
    expectEachCaseFound(
        {
            {"src/formats/dds.cpp", "    throw std::runtime_error(\"short\");", "throws"},
            {"src/game/world.cpp", "} catch (...) {", "catches"},
            {"src/render/model.cpp", "    std::fprintf(stderr, \"%s\\n\", name);",
             "writes to standard error"},
            {"src/ui/menu.cpp", "    std::cerr << name;", "writes to standard error"},
            {"src/formats/format_fault.h", "    throw FormatFault{reason};", ""},
            {"src/platform/files/report.cpp", "    std::fwrite(line, 1, size, stderr);", ""},
            {"src/entities/weapon.cpp", "class Flamethrower : public Weapon {", ""},
            {"src/media/sound.h", "// one line on stderr, then silence", ""},
            {"tools/runner/main.cpp", "    std::fprintf(stderr, \"usage\\n\");", ""},
        },
        faultPolicyBreaches);
}

}  // namespace
