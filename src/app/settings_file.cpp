#include "app/settings_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "app/display_modes.h"
#include "formats/key_names.h"
#include "platform/files/file_reader.h"
#include "platform/win32/file_writer.h"

namespace {

// Every fault found in one file, told in one line.
class Faults {
  public:
    void add(std::string fault) { faults_.push_back(std::move(fault)); }
    bool empty() const { return faults_.empty(); }
    std::string joined() const {
        std::string out;
        for (const std::string& fault : faults_) {
            out += (out.empty() ? "" : "; ") + fault;
        }
        return out;
    }
    std::string text() const { return empty() ? "" : joined() + ": the defaults apply to those"; }

  private:
    std::vector<std::string> faults_;
};

std::string resolutionName(int index) {
    return displayModeName(displayModes[static_cast<std::size_t>(index)]);
}

// The value as the file wrote it.
std::string quoted(const toml::node& node) {
    std::ostringstream out;
    node.visit([&out](const auto& value) { out << value; });
    return out.str();
}

void noteUnknown(const toml::table& table, std::initializer_list<std::string_view> known,
                 const std::string& prefix, Faults& faults) {
    for (const auto& [name, node] : table) {
        bool isKnown = false;
        for (std::string_view k : known) {
            isKnown = isKnown || name.str() == k;
        }
        if (!isKnown) {
            faults.add(prefix + std::string(name.str()) + " is no setting");
        }
    }
}

void readDisplay(const toml::table& root, Settings& out, Faults& faults) {
    const toml::table* display = root["display"].as_table();
    if (display == nullptr) {
        if (root.contains("display")) {
            faults.add("display is no table");
        }
        return;
    }
    noteUnknown(*display, {"resolution", "fullscreen"}, "display.", faults);
    DisplayChoice choice;
    if (const toml::node* node = display->get("resolution")) {
        bool found = false;
        for (int i = 0; i < static_cast<int>(displayModes.size()); ++i) {
            if (node->value<std::string>() == resolutionName(i)) {
                choice.resolution = i;
                found = true;
            }
        }
        if (!found) {
            faults.add("display.resolution " + quoted(*node) +
                       " is not one of 800x600, 1024x768, 1280x960, 1280x1024");
        }
    }
    if (const toml::node* node = display->get("fullscreen")) {
        if (const auto flag = node->value_exact<bool>()) {
            choice.fullscreen = *flag;
        } else {
            faults.add("display.fullscreen " + quoted(*node) + " is neither true nor false");
        }
    }
    out.display = choice;
}

void readVolume(const toml::table& sound, const char* name, int& volume, Faults& faults) {
    const toml::node* node = sound.get(name);
    if (node == nullptr) {
        return;
    }
    const auto value = node->value_exact<std::int64_t>();
    if (value && *value >= 0 && *value <= volumeSteps) {
        volume = static_cast<int>(*value);
    } else {
        faults.add(std::string("sound.") + name + " " + quoted(*node) +
                   " is not a whole number from 0 to " + std::to_string(volumeSteps));
    }
}

void readSound(const toml::table& root, Settings& out, Faults& faults) {
    const toml::table* sound = root["sound"].as_table();
    if (sound == nullptr) {
        if (root.contains("sound")) {
            faults.add("sound is no table");
        }
        return;
    }
    noteUnknown(*sound, {"music", "effects"}, "sound.", faults);
    readVolume(*sound, "music", out.musicVolume, faults);
    readVolume(*sound, "effects", out.effectsVolume, faults);
}

// One fault among the keys gives the standard keys throughout: a single key
// put back could clash with the others.
void readKeys(const toml::table& root, Settings& out, Faults& faults) {
    const toml::table* keys = root["keys"].as_table();
    if (keys == nullptr) {
        if (root.contains("keys")) {
            faults.add("keys is no table");
        }
        return;
    }
    Faults keyFaults;
    noteUnknown(*keys, {"player1", "player2", "pause"}, "keys.", keyFaults);
    KeyBindings bindings = KeyBindings::standard();
    const auto keyOf = [&keyFaults](const toml::node& node, const std::string& where) {
        const auto code = virtualKeyNamed(node.value<std::string>().value_or(""));
        if (!code) {
            keyFaults.add(where + " " + quoted(node) + " is no key name");
        } else if (KeyBindings::isReserved(*code)) {
            keyFaults.add(where + " " + quoted(node) + " keeps its own use");
            return std::optional<int>();
        }
        return code;
    };
    if (const toml::node* pause = keys->get("pause")) {
        if (const auto code = keyOf(*pause, "keys.pause")) {
            bindings.setPauseKey(*code);
        }
    }
    for (int player : {1, 2}) {
        const std::string section = "player" + std::to_string(player);
        const toml::table* table = (*keys)[section].as_table();
        if (table == nullptr) {
            continue;
        }
        for (const auto& [name, node] : *table) {
            const std::string where = "keys." + section + "." + std::string(name.str());
            const std::optional<ShipAction> action = shipActionNamed(name.str());
            if (!action) {
                keyFaults.add(where + " is no setting");
                continue;
            }
            if (const auto code = keyOf(node, where)) {
                bindings.setKey(player, *action, *code);
            }
        }
    }
    if (const auto clash = bindings.firstClash()) {
        keyFaults.add("keys: " + virtualKeyName(*clash) + " is bound twice");
    }
    if (keyFaults.empty()) {
        out.keys = bindings;
    } else {
        faults.add(keyFaults.joined() + ", so every key keeps its standard binding");
    }
}

}  // namespace

SettingsRead parseSettings(std::string_view text) {
    SettingsRead read;
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        read.fault = "line " + std::to_string(error.source().begin.line) + ": " +
                     std::string(error.description()) + ": the defaults apply";
        return read;
    }
    const toml::table& root = parsed.table();
    Faults faults;
    noteUnknown(root, {"display", "sound", "keys"}, "", faults);
    readDisplay(root, read.settings, faults);
    readSound(root, read.settings, faults);
    readKeys(root, read.settings, faults);
    read.fault = faults.text();
    return read;
}

std::string formatSettings(const Settings& settings) {
    toml::table root;
    if (settings.display) {
        root.insert("display",
                    toml::table{{"resolution", resolutionName(settings.display->resolution)},
                                {"fullscreen", settings.display->fullscreen}});
    }
    root.insert("sound",
                toml::table{{"music", settings.musicVolume}, {"effects", settings.effectsVolume}});
    toml::table keys{{"pause", virtualKeyName(settings.keys.pauseKey())}};
    for (int player : {1, 2}) {
        toml::table actions;
        for (ShipAction action : shipActions) {
            actions.insert(shipActionName(action),
                           virtualKeyName(settings.keys.key(player, action)));
        }
        keys.insert("player" + std::to_string(player), std::move(actions));
    }
    root.insert("keys", std::move(keys));
    std::ostringstream out;
    out << "# Keelar's settings, written by the game whenever a choice changes.\n"
        << "# Keys are named as in the input scripts: A to Z, 0 to 9, UP, NUMPAD3, F1, 0xBC.\n\n"
        << root << "\n";
    return out.str();
}

SettingsRead readSettingsFile(const std::string& path) {
    const FileContents file = readFile(path, FileKind::Settings);
    if (!file.ok()) {
        SettingsRead read;
        read.fault = (file.fault == FileFault::Missing ? std::string("no settings yet")
                                                       : "cannot be read: " + file.reason) +
                     ": the defaults apply";
        return read;
    }
    return parseSettings(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

bool writeSettingsFile(const std::string& path, const Settings& settings, std::string& reason) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && fs::create_directories(folder, error)) {
        // The XDG rules: a configuration folder made for us is ours alone.
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    if (error) {
        reason = "cannot make " + folder.string() + ": " + error.message();
        return false;
    }
    const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
    FileWriter writer;
    const bool written = writer.open(temporary, reason) == FileWriter::Refusal::None &&
                         writer.write(formatSettings(settings), reason) && writer.sync(reason);
    writer.close();
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    if (written) {
        reason = std::strerror(errno);
    }
    fs::remove(temporary, error);
    return false;
}

std::string userSettingsPath(const std::string& xdgConfigHome, const std::string& home) {
    if (xdgConfigHome.starts_with('/')) {
        return xdgConfigHome + "/keelar/settings.toml";
    }
    if (home.starts_with('/')) {
        return home + "/.config/keelar/settings.toml";
    }
    return "";
}
