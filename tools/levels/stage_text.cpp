#include "stage_text.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "entities/pickup_kinds.h"
#include "formats/text_lines.h"
#include "game/stage_fields.h"
#include "game/stage_grammar.h"
#include "game/type_templates.h"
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
            if (const StageSectionRule* rule = stageSectionOf(line.text)) {
                out_.words[line.text];
                readSection(*rule);
            } else if (line.text.size() > 1 && line.text.front() == '[' &&
                       line.text.back() == ']') {
                fault(line, "unknown section " + line.text);
            }
        }
    }

    // One data line of each kind, as the grammar reads it.
    void read(const StageSectionRule&, const SeafloorLine&) {}

    void read(const StageSectionRule& rule, const OffsetLine&, StageFields& f) {
        fieldsRead(*current_, rule.header, f);
    }

    void read(const StageSectionRule& rule, const StartLine&, StageFields& f) {
        fieldsRead(*current_, rule.header, f);
    }

    void read(const StageSectionRule& rule, const TransitionLine& read, StageFields& f) {
        const Line& line = *current_;
        const std::string header = rule.header;
        if (!fieldsRead(line, header, f)) {
            out_.exits.push_back({line.number, ""});
            return;
        }
        reference(line, header, read.gate);
        if (read.ax > read.bx || read.az > read.bz) {
            fault(line, header + " box's first corner is not the smaller one on both axes");
        }
        out_.exits.push_back({line.number, read.file});
    }

    void read(const StageSectionRule& rule, const IslandLine& read, StageFields& f) {
        if (fieldsRead(*current_, rule.header, f)) {
            StageText::Island island;
            island.line = current_->number;
            island.model = read.model;
            island.box = {read.ax - read.x, read.az - read.z, read.bx - read.x, read.bz - read.z};
            out_.islands.push_back(island);
        }
    }

    void read(const StageSectionRule& rule, const GateLine& gate, StageFields& f) {
        if (fieldsRead(*current_, rule.header, f) && known(*current_, rule.header, gate.word)) {
            gatesRead_.insert(gate.number);
        }
    }

    // A building's or boss's type word is judged before the gate it guards.
    void read(const StageSectionRule& rule, const GuardLine& read, StageFields& f) {
        if (placed(rule, read, f)) {
            guardedBy(rule, read);
            fieldsRead(*current_, rule.header, f);
        }
    }

    void read(const StageSectionRule& rule, const EnemyLine& read, StageFields& f) {
        if (!placed(rule, read, f)) {
            return;
        }
        guardedBy(rule, read);
        const std::string header = rule.header;
        if (fieldsRead(*current_, header, f)) {
            out_.words["drop"].insert(read.drop);
            if (wordsOf("drop").count(read.drop) == 0) {
                fault(*current_, header + " unknown drop word \"" + read.drop + "\"");
            }
        }
    }

    void read(const StageSectionRule& rule, const PickupLine& read, StageFields& f) {
        placed(rule, read.at, f);
    }

    void read(const StageSectionRule& rule, const HazardLine& read, StageFields& f) {
        placed(rule, read.at, f);
    }

  private:
    void fault(const Line& line, const std::string& what) {
        out_.faults.push_back("line " + std::to_string(line.number) + ": " + what);
    }

    // The numbers every [Gates] line gives, to tell a number no gate has from
    // one whose gate comes too late.
    void collectGateNumbers() {
        bool inGates = false;
        for (const Line& line : lines_) {
            if (const StageSectionRule* rule = stageSectionOf(line.text)) {
                inGates = rule->section == StageSection::Gates;
            } else if (isBlankLine(line.text)) {
                inGates = false;
            } else if (inGates) {
                StageFields f(line.text);
                std::uint32_t number = 0;
                if (readGateNumber(f, number)) {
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

    void readSection(const StageSectionRule& rule) {
        switch (rule.lines) {
            case SectionLines::One:
                single(rule, 0);
                break;
            case SectionLines::Starts:
                single(rule, 0);
                single(rule, 1);
                passOver();
                break;
            case SectionLines::UntilBlank:
                while (next_ < lines_.size() && !isBlankLine(lines_[next_].text)) {
                    single(rule, 0);
                }
                passOver();
                break;
        }
    }

    // The next line as the index-th data line of the section, if the file has it.
    void single(const StageSectionRule& rule, int index) {
        if (next_ < lines_.size()) {
            current_ = &lines_[next_++];
            readStageLine(rule, index, current_->text, *this);
        }
    }

    void passOver() {
        if (next_ < lines_.size()) {
            ++next_;
        }
    }

    // The type word and place that open every placed line but an island's.
    bool placed(const StageSectionRule& rule, const Placement& at, const StageFields& f) {
        return f.ok() ? known(*current_, rule.header, at.word)
                      : fieldsRead(*current_, rule.header, f);
    }

    bool placed(const StageSectionRule& rule, const GuardLine& read, const StageFields& f) {
        return read.placed ? known(*current_, rule.header, read.at.word)
                           : fieldsRead(*current_, rule.header, f);
    }

    void guardedBy(const StageSectionRule& rule, const GuardLine& read) {
        if (read.guarded) {
            reference(*current_, rule.header, read.gate);
        }
    }

    std::vector<Line> lines_;
    std::size_t next_ = 0;
    StageText& out_;
    std::set<std::uint32_t> everyGate_;
    std::set<std::uint32_t> gatesRead_;
    const Line* current_ = nullptr;
};

}  // namespace

const std::map<std::string, std::set<std::string>>& stageVocabulary() {
    static const std::map<std::string, std::set<std::string>> words = [] {
        const std::vector<std::string_view> bosses = bossWords();
        // A boss has a building's or an enemy's template too, which the game
        // would place as a plain tower or ship: here it belongs under [Bosses].
        const auto templates = [&bosses](TemplateClass templateClass) {
            std::set<std::string> names;
            for (std::string_view name : templateNamesOf(templateClass)) {
                if (std::find(bosses.begin(), bosses.end(), name) == bosses.end()) {
                    names.emplace(name);
                }
            }
            return names;
        };
        std::set<std::string> drops = {"none"};
        for (const PickupKind& kind : pickupKinds) {
            if (kind.shipsDrop) {
                drops.emplace(kind.name);
            }
        }
        return std::map<std::string, std::set<std::string>>{
            {"[Gates]", templates(TemplateClass::Gate)},
            {"[Buildings]", templates(TemplateClass::Building)},
            {"[Enemies]", templates(TemplateClass::Enemy)},
            {"drop", drops},
            {"[Bosses]", {bosses.begin(), bosses.end()}},
            {"[Pickups]", templates(TemplateClass::Pickup)},
            {"[Environment]", templates(TemplateClass::Hazard)},
        };
    }();
    return words;
}

StageText readStageText(const std::string& path) {
    StageText out;
    const FileContents file = readGameFile(path, FileKind::Stage);
    if (!file.ok()) {
        out.faults.push_back(file.reason);
        return out;
    }
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    TextLines reader(text, maxStageLineLength);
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
