#include "game/stage_grammar.h"

namespace {

constexpr StageSectionRule sectionRules[] = {
    {StageSection::Offset, "[Offset]", SectionLines::One},
    {StageSection::Seafloor, "[Seafloor]", SectionLines::One},
    {StageSection::Islands, "[Islands]", SectionLines::UntilBlank},
    {StageSection::Gates, "[Gates]", SectionLines::UntilBlank},
    {StageSection::Buildings, "[Buildings]", SectionLines::UntilBlank},
    {StageSection::Enemies, "[Enemies]", SectionLines::UntilBlank},
    {StageSection::Bosses, "[Bosses]", SectionLines::UntilBlank},
    {StageSection::Pickups, "[Pickups]", SectionLines::UntilBlank},
    {StageSection::Environment, "[Environment]", SectionLines::UntilBlank},
    {StageSection::Players, "[Players]", SectionLines::Starts},
    {StageSection::Transitions, "[Transitions]", SectionLines::One},
};

struct BossWord {
    std::string_view word;
    EntityType code;
};

constexpr BossWord bossTable[] = {
    {"Fortress", FortressType},
    {"Potshot", PotshotType},
    {"Incinerate", IncinerateType},
    {"Overboard", OverboardType},
};

Placement readPlacement(StageFields& f, bool withHeight) {
    Placement at;
    f.word(at.word, "type");
    f.real(at.x, "x");
    if (withHeight) {
        f.real(at.y, "y");
    }
    f.real(at.z, "z");
    f.real(at.heading, "heading");
    return at;
}

template <class Line>
Line readGuardLine(StageFields& f, bool withHeight) {
    Line line;
    line.at = readPlacement(f, withHeight);
    line.placed = f.ok();
    f.number(line.gate, "gate number");
    line.guarded = f.ok();
    return line;
}

}  // namespace

const StageSectionRule* stageSectionOf(std::string_view line) {
    for (const StageSectionRule& rule : sectionRules) {
        if (line == rule.header) {
            return &rule;
        }
    }
    return nullptr;
}

EntityType bossCodeOf(std::string_view word) {
    for (const BossWord& boss : bossTable) {
        if (word == boss.word) {
            return boss.code;
        }
    }
    return EntityType{};
}

std::vector<std::string_view> bossWords() {
    std::vector<std::string_view> words;
    for (const BossWord& boss : bossTable) {
        words.push_back(boss.word);
    }
    return words;
}

OffsetLine readOffsetLine(StageFields& f) {
    OffsetLine line;
    f.real(line.x, "x");
    f.real(line.z, "z");
    return line;
}

IslandLine readIslandLine(StageFields& f) {
    IslandLine line;
    f.word(line.model, "model");
    f.real(line.x, "x");
    f.real(line.z, "z");
    f.real(line.ax, "ax");
    f.real(line.az, "az");
    f.real(line.bx, "bx");
    f.real(line.bz, "bz");
    f.flag(line.persistent, "persistent");
    return line;
}

GateLine readGateLine(StageFields& f) {
    GateLine line;
    readGateNumber(f, line.number);
    f.word(line.word, "type");
    f.real(line.x, "x");
    f.real(line.z, "z");
    f.real(line.heading, "heading");
    f.count(line.locks, "lock count");
    f.flag(line.ramProof, "ram-proof");
    f.flag(line.needsKey, "needs-key");
    return line;
}

bool readGateNumber(StageFields& f, std::uint32_t& number) {
    return f.number(number, "gate number");
}

BuildingLine readBuildingLine(StageFields& f) {
    return readGuardLine<BuildingLine>(f, true);
}

EnemyLine readEnemyLine(StageFields& f) {
    EnemyLine line = readGuardLine<EnemyLine>(f, false);
    f.word(line.drop, "drop");
    f.flag(line.randomDrop, "random-drop");
    return line;
}

BossLine readBossLine(StageFields& f) {
    return readGuardLine<BossLine>(f, false);
}

PickupLine readPickupLine(StageFields& f) {
    return {readPlacement(f, false)};
}

HazardLine readHazardLine(StageFields& f) {
    return {readPlacement(f, false)};
}

StartLine readStartLine(StageFields& f, int player) {
    StartLine line;
    line.player = player;
    f.real(line.x, "x");
    f.real(line.z, "z");
    f.real(line.heading, "heading");
    return line;
}

TransitionLine readTransitionLine(StageFields& f) {
    TransitionLine line;
    f.real(line.ax, "ax");
    f.real(line.az, "az");
    f.real(line.bx, "bx");
    f.real(line.bz, "bz");
    f.number(line.gate, "gate number");
    f.word(line.file, "file");
    return line;
}
