#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entities/entity_type.h"
#include "game/stage_fields.h"

// What a stage file holds, section by section and field by field: the one
// reading of the format that the game's loader and the level check share.
// Each reader walks the lines its own way (the game skips what it cannot use,
// the check reports it) and gives each data line to readStageLine.

// The longest line a reader takes whole.
inline constexpr std::size_t maxStageLineLength = 255;

enum class StageSection {
    Offset,
    Seafloor,
    Islands,
    Gates,
    Buildings,
    Enemies,
    Bosses,
    Pickups,
    Environment,
    Players,
    Transitions,
};

// Which lines after its header a section holds.
enum class SectionLines {
    One,
    // Player 1's start, player 2's, then one line passed over.
    Starts,
    // Every line up to the first blank one or the end of the file.
    UntilBlank,
};

struct StageSectionRule {
    StageSection section;
    const char* header;
    SectionLines lines;
};

// The section a line opens; null for a line that is no section's header.
const StageSectionRule* stageSectionOf(std::string_view line);

// The data lines, one struct a kind, with their fields in the order a stage
// file gives them; a fault is left in the StageFields that were read.
struct OffsetLine {
    float x = 0, z = 0;
};

// The whole line is the sea floor's model name.
struct SeafloorLine {
    std::string model;
};

struct IslandLine {
    std::string model;
    float x = 0, z = 0, ax = 0, az = 0, bx = 0, bz = 0;
    bool persistent = false;
};

struct GateLine {
    std::uint32_t number = 0;
    std::string word;
    float x = 0, z = 0, heading = 0;
    std::uint16_t locks = 0;
    bool ramProof = false, needsKey = false;
};

// The type word and place that open every placed line but an island's; only
// a building's gives a height.
struct Placement {
    std::string word;
    float x = 0, y = 0, z = 0, heading = 0;
};

// A building or a boss, and the gate it guards. placed and guarded tell how
// far the line read before a fault, for a check that judges the type word
// before the fields after it.
struct GuardLine {
    Placement at;
    bool placed = false;
    std::uint32_t gate = 0;
    bool guarded = false;
};

struct BuildingLine : GuardLine {};
struct BossLine : GuardLine {};

struct EnemyLine : GuardLine {
    std::string drop;
    bool randomDrop = false;
};

struct PickupLine {
    Placement at;
};

struct HazardLine {
    Placement at;
};

struct StartLine {
    // 1 or 2.
    int player = 1;
    float x = 0, z = 0, heading = 0;
};

struct TransitionLine {
    float ax = 0, az = 0, bx = 0, bz = 0;
    std::uint32_t gate = 0;
    std::string file;
};

// The class a [Bosses] word places; 0 for a word no boss has.
EntityType bossCodeOf(std::string_view word);
// Every [Bosses] word.
std::vector<std::string_view> bossWords();

OffsetLine readOffsetLine(StageFields& f);
IslandLine readIslandLine(StageFields& f);
GateLine readGateLine(StageFields& f);
// The first field of a gate line alone, for a reader that looks ahead.
bool readGateNumber(StageFields& f, std::uint32_t& number);
BuildingLine readBuildingLine(StageFields& f);
EnemyLine readEnemyLine(StageFields& f);
BossLine readBossLine(StageFields& f);
PickupLine readPickupLine(StageFields& f);
HazardLine readHazardLine(StageFields& f);
StartLine readStartLine(StageFields& f, int player);
TransitionLine readTransitionLine(StageFields& f);

// Reads the index-th data line of the section and hands it to the reader's
// read(rule, line) for the seafloor and read(rule, line, fields) for the rest,
// one overload for each kind of line.
template <class Reader>
void readStageLine(const StageSectionRule& rule, int index, const std::string& text,
                   Reader& reader) {
    if (rule.section == StageSection::Seafloor) {
        reader.read(rule, SeafloorLine{text});
        return;
    }
    StageFields f(text);
    const auto hand = [&](const auto& line) { reader.read(rule, line, f); };
    switch (rule.section) {
        case StageSection::Offset:
            return hand(readOffsetLine(f));
        case StageSection::Islands:
            return hand(readIslandLine(f));
        case StageSection::Gates:
            return hand(readGateLine(f));
        case StageSection::Buildings:
            return hand(readBuildingLine(f));
        case StageSection::Enemies:
            return hand(readEnemyLine(f));
        case StageSection::Bosses:
            return hand(readBossLine(f));
        case StageSection::Pickups:
            return hand(readPickupLine(f));
        case StageSection::Environment:
            return hand(readHazardLine(f));
        case StageSection::Players:
            return hand(readStartLine(f, index + 1));
        case StageSection::Transitions:
            return hand(readTransitionLine(f));
        case StageSection::Seafloor:
            return;
    }
}
