#include "stage_text.h"

#include <cstdint>
#include <functional>

#include "formats/text_lines.h"
#include "game/stage_fields.h"
#include "platform/files/file_reader.h"

namespace {

using Words = std::set<std::string>;

const Words& wordsOf(const std::string& key) {
    return stageVocabulary().at(key);
}

struct Line {
    int number = 0;
    std::string text;
};

class Reader {
  public:
    Reader(std::vector<Line> lines, StageText& out) : lines_(std::move(lines)), out_(out) {
        collectGateNumbers();
    }

    void run() {
        while (next_ < lines_.size()) {
            const Line& line = lines_[next_++];
            if (const auto* section = sectionOf(line.text)) {
                out_.words[line.text];
                (this->*section->read)(line.text);
            } else if (line.text.size() > 1 && line.text.front() == '[' &&
                       line.text.back() == ']') {
                fault(line, "unknown section " + line.text);
            }
        }
    }

  private:
    using Read = void (Reader::*)(const std::string& header);
    struct Section {
        const char* header;
        Read read;
    };
    static const Section sections[];

    static const Section* sectionOf(const std::string& text);

    void fault(const Line& line, const std::string& what) {
        out_.faults.push_back("line " + std::to_string(line.number) + ": " + what);
    }

    // The numbers every [Gates] line gives, to tell a number no gate has from
    // one whose gate comes too late.
    void collectGateNumbers() {
        bool inGates = false;
        for (const Line& line : lines_) {
            if (sectionOf(line.text) != nullptr) {
                inGates = line.text == "[Gates]";
            } else if (isBlankLine(line.text)) {
                inGates = false;
            } else if (inGates) {
                StageFields f(line.text);
                std::uint32_t number = 0;
                if (f.number(number, "gate number")) {
                    everyGate_.insert(number);
                }
            }
        }
    }

    bool known(const Line& line, const std::string& header, const std::string& word) {
        out_.words[header].insert(word);
        if (wordsOf(header).count(word) == 0) {
            fault(line, header + " unknown type word \"" + word + "\"");
            return false;
        }
        return true;
    }

    bool fieldsRead(const Line& line, const std::string& header, const StageFields& f) {
        if (!f.ok()) {
            fault(line, header + " line the game rejects: " + f.error());
        }
        return f.ok();
    }

    void reference(const Line& line, const std::string& header, std::uint32_t gate) {
        if (gatesRead_.count(gate) != 0 || (gate == 0 && everyGate_.count(0) == 0)) {
            return;
        }
        if (everyGate_.count(gate) == 0) {
            fault(line, header + " gate number " + std::to_string(gate) + " names no gate");
        } else {
            fault(line, header + " guards gate " + std::to_string(gate) +
                            ", which does not exist yet: the gates section naming it comes later");
        }
    }

    // Data lines up to the first empty one or the end of the file.
    void untilEmpty(const std::string& header,
                    void (Reader::*one)(const Line&, StageFields&, const std::string&)) {
        while (next_ < lines_.size()) {
            const Line& line = lines_[next_++];
            if (isBlankLine(line.text)) {
                return;
            }
            StageFields f(line.text);
            (this->*one)(line, f, header);
        }
    }

    // One data line of an exactly-one section, if the file has it.
    const Line* single() { return next_ < lines_.size() ? &lines_[next_++] : nullptr; }

    void offset(const std::string& header) {
        if (const Line* line = single()) {
            StageFields f(line->text);
            float x = 0, z = 0;
            f.real(x, "x");
            f.real(z, "z");
            fieldsRead(*line, header, f);
        }
    }

    void seafloor(const std::string&) {
        if (const Line* line = single()) {
            out_.seaFloors.push_back({line->number, line->text});
        }
    }

    void players(const std::string& header) {
        for (int i = 0; i < 2; ++i) {
            if (const Line* line = single()) {
                StageFields f(line->text);
                float x = 0, z = 0, heading = 0;
                f.real(x, "x");
                f.real(z, "z");
                f.real(heading, "heading");
                fieldsRead(*line, header, f);
            }
        }
        single();
    }

    void transitions(const std::string& header) {
        const Line* line = single();
        if (line == nullptr) {
            return;
        }
        StageFields f(line->text);
        float ax = 0, az = 0, bx = 0, bz = 0;
        std::uint32_t gate = 0;
        std::string file;
        f.real(ax, "ax");
        f.real(az, "az");
        f.real(bx, "bx");
        f.real(bz, "bz");
        f.number(gate, "gate number");
        f.word(file, "file");
        if (!fieldsRead(*line, header, f)) {
            out_.exits.push_back({line->number, ""});
            return;
        }
        reference(*line, header, gate);
        if (ax > bx || az > bz) {
            fault(*line, header + " box's first corner is not the smaller one on both axes");
        }
        out_.exits.push_back({line->number, file});
    }

    void island(const Line& line, StageFields& f, const std::string& header) {
        const IslandLine read = readIslandLine(f);
        if (fieldsRead(line, header, f)) {
            StageText::Island island;
            island.line = line.number;
            island.model = read.model;
            island.box = {read.ax - read.x, read.az - read.z, read.bx - read.x, read.bz - read.z};
            out_.islands.push_back(island);
        }
    }

    void gate(const Line& line, StageFields& f, const std::string& header) {
        const GateLine gate = readGateLine(f);
        if (fieldsRead(line, header, f) && known(line, header, gate.word)) {
            gatesRead_.insert(gate.number);
        }
    }

    // The type word and place that open every placed line but an island's.
    bool placed(const Line& line, StageFields& f, const std::string& header, WithHeight height) {
        const std::string word = readPlacement(f, height).word;
        return f.ok() ? known(line, header, word) : fieldsRead(line, header, f);
    }

    void guardedBy(const Line& line, StageFields& f, const std::string& header) {
        std::uint32_t gate = 0;
        if (f.number(gate, "gate number")) {
            reference(line, header, gate);
        }
    }

    void building(const Line& line, StageFields& f, const std::string& header) {
        if (placed(line, f, header, WithHeight::Yes)) {
            guardedBy(line, f, header);
            fieldsRead(line, header, f);
        }
    }

    void enemy(const Line& line, StageFields& f, const std::string& header) {
        if (!placed(line, f, header, WithHeight::No)) {
            return;
        }
        guardedBy(line, f, header);
        std::string drop;
        bool randomDrop = false;
        f.word(drop, "drop");
        f.flag(randomDrop, "random-drop");
        if (fieldsRead(line, header, f)) {
            out_.words["drop"].insert(drop);
            if (wordsOf("drop").count(drop) == 0) {
                fault(line, header + " unknown drop word \"" + drop + "\"");
            }
        }
    }

    void boss(const Line& line, StageFields& f, const std::string& header) {
        if (placed(line, f, header, WithHeight::No)) {
            guardedBy(line, f, header);
            fieldsRead(line, header, f);
        }
    }

    void pickup(const Line& line, StageFields& f, const std::string& header) {
        placed(line, f, header, WithHeight::No);
    }

    void hazard(const Line& line, StageFields& f, const std::string& header) {
        placed(line, f, header, WithHeight::No);
    }

    void islands(const std::string& h) { untilEmpty(h, &Reader::island); }
    void gates(const std::string& h) { untilEmpty(h, &Reader::gate); }
    void buildings(const std::string& h) { untilEmpty(h, &Reader::building); }
    void enemies(const std::string& h) { untilEmpty(h, &Reader::enemy); }
    void bosses(const std::string& h) { untilEmpty(h, &Reader::boss); }
    void pickups(const std::string& h) { untilEmpty(h, &Reader::pickup); }
    void environment(const std::string& h) { untilEmpty(h, &Reader::hazard); }

    std::vector<Line> lines_;
    std::size_t next_ = 0;
    StageText& out_;
    std::set<std::uint32_t> everyGate_;
    std::set<std::uint32_t> gatesRead_;
};

const Reader::Section Reader::sections[] = {
    {"[Offset]", &Reader::offset},           {"[Seafloor]", &Reader::seafloor},
    {"[Islands]", &Reader::islands},         {"[Gates]", &Reader::gates},
    {"[Buildings]", &Reader::buildings},     {"[Enemies]", &Reader::enemies},
    {"[Bosses]", &Reader::bosses},           {"[Pickups]", &Reader::pickups},
    {"[Environment]", &Reader::environment}, {"[Players]", &Reader::players},
    {"[Transitions]", &Reader::transitions},
};

const Reader::Section* Reader::sectionOf(const std::string& text) {
    for (const Section& s : sections) {
        if (text == s.header) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace

const std::map<std::string, std::set<std::string>>& stageVocabulary() {
    static const std::map<std::string, std::set<std::string>> words{
        {"[Gates]",
         {"TransitionGate", "TransitionGateH", "TransitionGateOpen", "BasicGate", "BasicGateOpen",
          "CannonGate", "FireGate", "WaterGate"}},
        {"[Buildings]", {"BasicTower", "CannonTower", "FireTower", "WaterTower"}},
        {"[Enemies]",
         {"BasicShipS", "BasicShipB", "CannonShipS", "CannonShipB", "FireShipA", "FireShipB",
          "WaterShipA", "WaterShipB"}},
        {"drop", {"none", "Health", "Stamina", "Ammo", "TreasureChest"}},
        {"[Bosses]", {"Fortress", "Potshot", "Incinerate", "Overboard"}},
        {"[Pickups]",
         {"Key", "Shotgun", "FlameCannon", "Flamethrower", "Ammo", "Health", "Stamina",
          "TreasureChest", "Ram", "Random"}},
        {"[Environment]", {"Whirlpool", "OilPatch", "CoralReef", "Rock", "Mine"}},
    };
    return words;
}

StageText readStageText(const std::string& path) {
    StageText out;
    const FileContents file = readGameFile(path, FileKind::Stage);
    if (!file.ok()) {
        out.faults.push_back(file.reason);
        return out;
    }
    constexpr std::size_t longestLine = 255;
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    TextLines reader(text, longestLine);
    std::vector<Line> lines;
    for (TextLines::Line line; reader.next(line);) {
        if (line.tooLong) {
            out.faults.push_back("line " + std::to_string(line.number) +
                                 ": longer than the 255 characters the game reads");
        }
        lines.push_back({line.number, std::string(line.text)});
    }
    Reader(std::move(lines), out).run();
    return out;
}
