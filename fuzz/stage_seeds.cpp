// Writes the stage target's seeds from the level format's own structure: for
// each section every type word with sound fields, and each field in turn at
// the edges of its kind; the stage lines hostile files were found with; and
// pairs of stages that load each other at once, split by a NUL byte as the
// target reads them. fuzz_stage_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/report.h"

namespace {

// A field's kind as a section's pattern names it: W a type word, F a float,
// N a number, C a count, B a flag, S a stage file, M a model name.
const std::vector<std::string>& edgesOf(char kind) {
    static const std::vector<std::string> floats = {
        "0",   "-0",  "1e6",  "-1000000", "1000001", "3.4e38", "-3.4e38", "1e20", "1e-50",
        "nan", "inf", "-inf", "0x1p3",    "1e",      "--1",    "7.5e-3",  ".5",   "1,5"};
    static const std::vector<std::string> numbers = {
        "0", "1", "32767", "32768", "65535", "65536", "4294967295", "4294967296", "-1", "01", "1x"};
    static const std::vector<std::string> flags = {"0", "1", "2", "-0", "10"};
    static const std::vector<std::string> stages = {
        "next.map", "fuzz.map", "NEXT.MAP", "..\\next.map", "/etc/passwd", "missing.map", "."};
    static const std::vector<std::string> models = {
        "island01.x", "i", "", "../island01.x", "Models\\island01.x", "island01.xx"};
    switch (kind) {
        case 'F':
            return floats;
        case 'N':
        case 'C':
            return numbers;
        case 'B':
            return flags;
        case 'S':
            return stages;
        default:
            return models;
    }
}

std::string soundValue(char kind) {
    switch (kind) {
        case 'F':
            return "100";
        case 'N':
        case 'C':
            return "1";
        case 'B':
            return "0";
        case 'S':
            return "next.map";
        default:
            return "island01.x";
    }
}

struct Section {
    const char* name;
    const char* header;
    std::vector<std::string> words;
    const char* pattern;  // the fields after the type word, or all of them without one
};

const std::vector<Section> sections = {
    {"offset", "[Offset]", {}, "FF"},
    {"seafloor", "[Seafloor]", {}, "M"},
    {"islands", "[Islands]", {}, "MFFFFFFB"},
    {"gates",
     "[Gates]",
     {"TransitionGate", "TransitionGateH", "TransitionGateOpen", "BasicGate", "BasicGateOpen",
      "CannonGate", "FireGate", "WaterGate"},
     "N*FFFCBB"},
    {"buildings",
     "[Buildings]",
     {"BasicTower", "CannonTower", "FireTower", "WaterTower"},
     "*FFFFN"},
    {"enemies",
     "[Enemies]",
     {"BasicShipS", "BasicShipB", "CannonShipS", "CannonShipB", "FireShipA", "FireShipB",
      "WaterShipA", "WaterShipB", "Incinerate"},
     "*FFFN"},
    {"bosses", "[Bosses]", {"Fortress", "Potshot", "Incinerate", "Overboard"}, "*FFFN"},
    {"pickups",
     "[Pickups]",
     {"Key", "Shotgun", "FlameCannon", "Flamethrower", "Ammo", "Health", "Stamina", "TreasureChest",
      "Ram", "Random"},
     "*FFF"},
    {"environment",
     "[Environment]",
     {"Whirlpool", "OilPatch", "CoralReef", "Rock", "Mine"},
     "*FFF"},
    {"players", "[Players]", {}, "FFF"},
    {"transitions", "[Transitions]", {}, "FFFFNS"},
};

// One data line of the pattern, with the type word at its star and the field
// at `edge` (counted without the star) replaced by `value`.
std::string line(const Section& s, const std::string& word, int edge, const std::string& value) {
    std::string out;
    int field = 0;
    for (const char* p = s.pattern; *p != '\0'; ++p) {
        out += out.empty() ? "" : " ";
        if (*p == '*') {
            out += word;
        } else {
            out += field == edge ? value : soundValue(*p);
            ++field;
        }
    }
    // Enemies end with a drop word and a flag.
    if (std::string(s.header) == "[Enemies]") {
        out += edge == -2 ? " " + value : " Health 1";
    }
    return out + "\n";
}

// A section that reads one data line takes a section of its own for each.
bool readsOneLine(const Section& s) {
    const std::string header = s.header;
    return header == "[Offset]" || header == "[Seafloor]" || header == "[Transitions]";
}

const char* const players = "[Players]\n0 0 0\n50 0 0\n\n";

std::string sectionSeed(const Section& s) {
    std::vector<std::string> lines;
    for (const std::string& word : s.words.empty() ? std::vector<std::string>{""} : s.words) {
        lines.push_back(line(s, word, -1, ""));
    }
    int field = 0;
    for (const char* p = s.pattern; *p != '\0'; ++p) {
        if (*p == '*') {
            continue;
        }
        for (const std::string& value : edgesOf(*p)) {
            lines.push_back(line(s, s.words.empty() ? "" : s.words[0], field, value));
        }
        ++field;
    }
    if (std::string(s.header) == "[Enemies]") {
        for (const char* drop : {"none", "Health", "Stamina", "Ammo", "TreasureChest", "Gold"}) {
            lines.push_back(line(s, "BasicShipS", -2, drop));
        }
    }
    std::string seed;
    if (std::string(s.header) == "[Players]") {
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            seed += "[Players]\n" + lines[i] + lines[i + 1] + "\n";
        }
        return seed;
    }
    if (readsOneLine(s)) {
        for (const std::string& l : lines) {
            seed += std::string(s.header) + "\n" + l + "\n";
        }
    } else {
        seed += std::string(s.header) + "\n";
        for (const std::string& l : lines) {
            seed += l;
        }
        seed += "\n";
    }
    return seed + players;
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

struct Seed {
    const char* name;
    std::string text;
};

// Whole stages, and pairs of them, that have held or frozen the game.
std::vector<Seed> hostileSeeds() {
    const std::string exitAtTheStart = "[Transitions]\n-30 -30 30 30 0 ";
    const std::string both = "[Players]\n0 0 0\n10 0 0\n\n";
    return {
        {"transition-corner-3.4e38",
         "[Transitions]\n-80 3.4e38 76 -3 3 next.map\n\n" + std::string(players)},
        {"transition-box-3.4e38",
         "[Transitions]\n3.4e38 -1 3.5e38 1 0 next.map\n\n" + std::string(players)},
        {"offset-3.4e38", "[Offset]\n0 3.4e38\n\n" + std::string(players)},
        {"offset-1e20", "[Offset]\n1e20 1e20\n\n" + std::string(players)},
        {"hand-on-at-once",
         exitAtTheStart + "next.map\n\n" + both + '\0' + "[Players]\n0 -900 0\n50 -900 0\n\n"},
        {"names-itself", repeated(exitAtTheStart + "fuzz.map\n\n", 3) + both},
        {"a-b-a", exitAtTheStart + "next.map\n\n" + both + '\0' +
                      repeated(exitAtTheStart + "fuzz.map\n\n", 2)},
        {"restart-in-the-exit", "[Transitions]\n470 470 530 530 0 next.map\n\n" + both + '\0' +
                                    exitAtTheStart +
                                    "fuzz.map\n\n[Bosses]\nFortress 900 900 0 0\n\n"},
        {"enemies-on-one-spot",
         "[Enemies]\n" + repeated("BasicShipS 100 0 0 0 Health 1\n", 1001) + "\n" + both},
        {"past-the-bound",
         "[Buildings]\n" + repeated("BasicTower 0 0 0 0 0\n", 1001) + "\n" + both},
        {"crlf",
         "[Offset]\r\n0 0\r\n\r\n[Enemies]\r\nBasicShipS 300 0 0 0 none 0\r\n\r\n[Players]\r\n0 0 "
         "0\r\n50 0 0\r\n\r\n"},
        {"header-at-the-end", std::string(players) + "[Enemies]"},
        {"a-long-line",
         "[Pickups]\nHealth 0 0 0 " + std::string(300, '9') + "\nAmmo 10 10 0\n\n" + players},
    };
}

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out) {
        reportFault(path, "cannot write the seed");
    }
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_stage_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    for (const Section& s : sections) {
        ok = write(folder + "section-" + s.name, sectionSeed(s)) && ok;
    }
    for (const Seed& seed : hostileSeeds()) {
        ok = write(folder + seed.name, seed.text) && ok;
    }
    return ok ? 0 : 1;
}
