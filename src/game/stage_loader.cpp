#include "game/stage_loader.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/obstacle.h"
#include "entities/pickup_kinds.h"
#include "entities/player.h"
#include "formats/asset_catalogue.h"
#include "formats/text_lines.h"
#include "game/collision_pass.h"
#include "game/game_world.h"
#include "game/stage_fields.h"
#include "game/stage_grammar.h"
#include "game/type_templates.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"
#include "util/engine_string.h"

namespace {

Quaternion headingRotation(float heading) {
    return Quaternion(Vector3::UNIT_Y, heading);
}

// Reads one stage file into the world, section by section, rejecting bad
// lines with one message each.
class StageReader {
  public:
    // Faults are told only when `tell` is set: a stage loaded again says
    // nothing new.
    StageReader(GameWorld& world, const std::string& path, std::string_view text, bool tell)
        : world_(world), path_(path), lines_(text, maxStageLineLength), tell_(tell) {}

    void run();
    // Warns of each transition whose box a player at a start point touches:
    // the stage it names loads the moment the players are there.
    void warnOfTransitionsAtTheStart() const;
    // One line for the lines left out for want of room, if any were.
    void tellWhatWasLeftOut() const;
    void report(std::string_view subject, std::string_view what, std::string_view why = {}) const;

    // One data line of each kind, as the grammar reads it.
    void read(const StageSectionRule& rule, const OffsetLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const SeafloorLine& line);
    void read(const StageSectionRule& rule, const IslandLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const GateLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const BuildingLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const EnemyLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const BossLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const PickupLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const HazardLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const StartLine& line, StageFields& f);
    void read(const StageSectionRule& rule, const TransitionLine& line, StageFields& f);

  private:
    void readSection(const StageSectionRule& rule);
    // False at the end of the file. A line without a line feed after it sets
    // lastLineUnterminated.
    bool readLine(std::string& line);
    // Reads data lines up to the first empty one; an over-long line is
    // rejected here and does not end the section.
    void untilEmptyLine(const StageSectionRule& rule);
    // One data line for an exactly-one section; false at the end of the file
    // or for a rejected over-long line, which still uses up its place.
    bool dataLine(std::string& line);
    void reject(const std::string& section, const std::string& fault) const;
    // For a line that is used, mended as the note says.
    void warn(const std::string& section, const std::string& note) const;
    bool check(StageFields& f, const StageSectionRule& rule) const;
    bool fitsClass(const std::string& word, TemplateClass wanted,
                   const StageSectionRule& rule) const;
    void linkToGate(StaticEntity& entity, std::uint32_t gateNumber) const;

    // Spawns the code, applies the word's template and places the entity at
    // the point plus the offset, turned by the heading.
    StaticEntity* place(int code, const std::string& word, const Vector3& at, float heading);
    // Whether the stage may still place that many entities, of them that
    // many ships, bosses or pickups; a line that would go past a bound is
    // left out, and counted.
    bool roomFor(int entities, const char* section, int shipsOrPickups = 0);

    void players(const StageSectionRule& rule);
    bool namesAStageFile(const StageSectionRule& rule, const std::string& next) const;

    GameWorld& world_;
    const std::string& path_;
    TextLines lines_;
    int lineNumber_ = 0;
    bool lastLineUnterminated_ = false;
    bool lineTooLong_ = false;
    Vector3 offset_;
    std::map<std::uint32_t, int> gateIds_;
    struct ReadTransition {
        Transition* transition;
        int line;
        const char* header;
    };
    std::vector<ReadTransition> transitions_;
    bool tell_;
    int placed_ = 0;
    int shipsAndPickups_ = 0;
    std::map<std::string, int> leftOut_;
};

bool StageReader::readLine(std::string& line) {
    TextLines::Line read;
    if (!lines_.next(read)) {
        line.clear();
        return false;
    }
    line.assign(read.text);
    lineNumber_ = read.number;
    lineTooLong_ = read.tooLong;
    lastLineUnterminated_ = !read.terminated;
    return true;
}

void StageReader::report(std::string_view subject, std::string_view what,
                         std::string_view why) const {
    if (tell_) {
        reportFault(subject, what, why);
    }
}

void StageReader::reject(const std::string& section, const std::string& fault) const {
    report(path_ + ":" + std::to_string(lineNumber_), section + " line rejected", fault);
}

void StageReader::warn(const std::string& section, const std::string& note) const {
    report(path_ + ":" + std::to_string(lineNumber_), section + " line", note);
}

bool StageReader::roomFor(int entities, const char* section, int shipsOrPickups) {
    if (placed_ + entities > maxStageEntities ||
        shipsAndPickups_ + shipsOrPickups > maxStageShipsAndPickups) {
        ++leftOut_[section];
        return false;
    }
    placed_ += entities;
    shipsAndPickups_ += shipsOrPickups;
    return true;
}

void StageReader::tellWhatWasLeftOut() const {
    if (leftOut_.empty()) {
        return;
    }
    std::string lines;
    for (const auto& [section, count] : leftOut_) {
        lines += (lines.empty() ? "" : ", ") + std::to_string(count) + " " + section +
                 (count == 1 ? " line" : " lines");
    }
    report(path_,
           "places more than a stage may (" + std::to_string(maxStageEntities) + " entities, " +
               std::to_string(maxStageShipsAndPickups) + " of them ships, bosses and pickups)",
           "left out " + lines);
}

bool StageReader::check(StageFields& f, const StageSectionRule& rule) const {
    if (!f.ok()) {
        reject(rule.header, f.error());
    }
    return f.ok();
}

bool StageReader::fitsClass(const std::string& word, TemplateClass wanted,
                            const StageSectionRule& rule) const {
    if (templateClassOf(word) == wanted) {
        return true;
    }
    reject(rule.header, "unknown type word \"" + word + "\"");
    return false;
}

void StageReader::linkToGate(StaticEntity& entity, std::uint32_t gateNumber) const {
    const auto found = gateIds_.find(gateNumber);
    if (found != gateIds_.end()) {
        entity.setLinkedId(found->second);
    }
}

bool StageReader::dataLine(std::string& line) {
    if (!readLine(line)) {
        return false;
    }
    if (lineTooLong_) {
        reject("data", "longer than 255 characters");
        return false;
    }
    return true;
}

void StageReader::untilEmptyLine(const StageSectionRule& rule) {
    std::string line;
    while (readLine(line)) {
        if (lineTooLong_) {
            reject("data", "longer than 255 characters");
            continue;
        }
        if (isBlankLine(line)) {
            return;
        }
        readStageLine(rule, 0, line, *this);
    }
}

void StageReader::readSection(const StageSectionRule& rule) {
    switch (rule.lines) {
        case SectionLines::One:
            if (std::string line; dataLine(line)) {
                readStageLine(rule, 0, line, *this);
            }
            break;
        case SectionLines::Starts:
            players(rule);
            break;
        case SectionLines::UntilBlank:
            untilEmptyLine(rule);
            break;
    }
}

void StageReader::run() {
    std::string line;
    while (readLine(line)) {
        // An over-long line is no header either, and skipped as silently.
        if (lineTooLong_) {
            continue;
        }
        if (lastLineUnterminated_) {
            break;
        }
        if (const StageSectionRule* rule = stageSectionOf(line)) {
            readSection(*rule);
        }
    }
}

void StageReader::read(const StageSectionRule& rule, const OffsetLine& line, StageFields& f) {
    if (!check(f, rule)) {
        return;
    }
    offset_ = {line.x, 0.0f, line.z};
    if (world_.water() == nullptr) {
        auto water = std::make_unique<Obstacle>(&world_);
        water->setId(world_.nextId());
        water->setModelName(assets::waterModel);
        water->setPosition(offset_);
        world_.setWater(std::move(water));
    }
}

void StageReader::read(const StageSectionRule&, const SeafloorLine& line) {
    auto floor = std::make_unique<Obstacle>(&world_);
    floor->setId(world_.nextId());
    floor->setPosition(offset_);
    floor->setModelName(line.model.c_str());
    world_.setSeaFloor(std::move(floor));
}

void StageReader::read(const StageSectionRule& rule, const IslandLine& line, StageFields& f) {
    auto [model, x, z, ax, az, bx, bz, persistent] = line;
    if (!check(f, rule)) {
        return;
    }
    // The collision pass takes (ax, az) as the smaller corner.
    if (ax > bx || az > bz) {
        warn(rule.header, "box corners given the other way round, taken in order");
        if (ax > bx) {
            std::swap(ax, bx);
        }
        if (az > bz) {
            std::swap(az, bz);
        }
    }
    if (!roomFor(2, rule.header)) {
        return;
    }
    const Vector3 p{x, 0.0f, z};
    StaticEntity* obstacle = world_.spawn(ObstacleType);
    StaticEntity* scenery = world_.spawn(SceneryType);
    obstacle->setPosition(p + offset_);
    obstacle->setBox(Vector3{ax, 0.0f, az} - p, Vector3{bx, 0.0f, bz} - p);
    obstacle->setModelName(model.c_str());
    obstacle->setPersistent(persistent);
    // A name of fewer than two characters yields "Error" here, which simply
    // fails to load.
    const EngineString vegetation =
        EngineString(model.c_str()).left(static_cast<int>(model.size()) - 2) + "T.X";
    scenery->setPosition(p + offset_);
    scenery->setModelName(vegetation.c_str());
    scenery->setPersistent(persistent);
}

StaticEntity* StageReader::place(int code, const std::string& word, const Vector3& at,
                                 float heading) {
    StaticEntity* entity = world_.spawn(code, word, at + offset_);
    entity->setOrientation(headingRotation(heading));
    return entity;
}

void StageReader::read(const StageSectionRule& rule, const GateLine& line, StageFields& f) {
    auto [number, word, x, z, heading, locks, ramProof, needsKey] = line;
    if (!check(f, rule) || !fitsClass(word, TemplateClass::Gate, rule) ||
        !roomFor(1, rule.header)) {
        return;
    }
    // A gate holds its count in 16 signed bits; it stays, shut, with its guards.
    if (locks > INT16_MAX) {
        warn(rule.header, "lock count " + std::to_string(locks) + " taken as 32767");
        locks = INT16_MAX;
    }
    auto* g = static_cast<Gate*>(place(GateType, word, {x, 0.0f, z}, heading));
    gateIds_[number] = g->getId();
    g->setLockCount(static_cast<std::int16_t>(locks));
    g->setRamProof(ramProof);
    g->setNeedsKey(needsKey);
}

void StageReader::read(const StageSectionRule& rule, const BuildingLine& line, StageFields& f) {
    const Placement& at = line.at;
    if (!check(f, rule) || !fitsClass(at.word, TemplateClass::Building, rule) ||
        !roomFor(1, rule.header)) {
        return;
    }
    linkToGate(*place(BuildingType, at.word, {at.x, at.y, at.z}, at.heading), line.gate);
}

void StageReader::read(const StageSectionRule& rule, const EnemyLine& line, StageFields& f) {
    const Placement& at = line.at;
    // "Incinerate" too: its template serves an enemy ship as well as the boss.
    if (!check(f, rule) || !fitsClass(at.word, TemplateClass::Enemy, rule) ||
        !roomFor(1, rule.header, 1)) {
        return;
    }
    auto* e = static_cast<Enemy*>(place(EnemyType, at.word, {at.x, 0.0f, at.z}, at.heading));
    linkToGate(*e, line.gate);
    e->setDropType(line.drop);
    e->setRandomDrop(line.randomDrop);
}

void StageReader::read(const StageSectionRule& rule, const BossLine& line, StageFields& f) {
    const Placement& at = line.at;
    if (!check(f, rule)) {
        return;
    }
    const EntityType code = bossCodeOf(at.word);
    if (code == EntityType{}) {
        reject(rule.header, "unknown type word \"" + at.word + "\"");
        return;
    }
    if (!roomFor(1, rule.header, 1)) {
        return;
    }
    linkToGate(*place(code, at.word, {at.x, 0.0f, at.z}, at.heading), line.gate);
}

void StageReader::read(const StageSectionRule& rule, const PickupLine& line, StageFields& f) {
    const std::string& word = line.at.word;
    if (!check(f, rule)) {
        return;
    }
    int code = 0;
    if (word == "Random") {
        constexpr EntityType randomCodes[] = {HealthPickupType, StaminaPickupType, AmmoPickupType};
        code = randomCodes[world_.random().next() % 3];
    } else if (const PickupKind* kind = findPickupKind(word)) {
        code = kind->code;
    }
    if (code == 0) {
        reject(rule.header, "unknown type word \"" + word + "\"");
        return;
    }
    if (!roomFor(1, rule.header, 1)) {
        return;
    }
    place(code, word, {line.at.x, 0.0f, line.at.z}, line.at.heading);
}

void StageReader::read(const StageSectionRule& rule, const HazardLine& line, StageFields& f) {
    const Placement& at = line.at;
    if (!check(f, rule) || !fitsClass(at.word, TemplateClass::Hazard, rule) ||
        !roomFor(1, rule.header)) {
        return;
    }
    place(HazardType, at.word, {at.x, 0.0f, at.z}, at.heading);
}

void StageReader::read(const StageSectionRule& rule, const StartLine& line, StageFields& f) {
    if (check(f, rule)) {
        world_.setStart(line.player, Vector3{line.x, 0.0f, line.z} + offset_, line.heading);
    }
}

// A rejected start line leaves that start at the origin; the player still
// exists afterwards.
void StageReader::players(const StageSectionRule& rule) {
    for (int which : {1, 2}) {
        if (std::string line; dataLine(line)) {
            readStageLine(rule, which - 1, line, *this);
        }
        world_.ensurePlayer(which);
    }
    for (int which : {1, 2}) {
        Player* p = which == 1 ? world_.player1() : world_.player2();
        p->setPosition(world_.startPosition(which));
        p->setOrientation(headingRotation(world_.startHeading(which)));
        p->setVelocity(Vector3::ZERO);
    }
    std::string skipped;
    readLine(skipped);
}

void StageReader::read(const StageSectionRule& rule, const TransitionLine& line, StageFields& f) {
    if (!check(f, rule) || !namesAStageFile(rule, line.file) || !roomFor(1, rule.header)) {
        return;
    }
    const Vector3 a{line.ax, 0.0f, line.az};
    const Vector3 b{line.bx, 0.0f, line.bz};
    const Vector3 half = (b - a) * 0.5f;
    auto* t = static_cast<Transition*>(world_.spawn(TransitionType));
    linkToGate(*t, line.gate);
    t->setPosition(half + offset_);
    t->setBox(a - half, b - half);
    t->setNextStage(line.file);
    transitions_.push_back({t, lineNumber_, rule.header});
}

// A stage not there yet may still come; a name that leaves the folder, or one
// that names a folder or device, never loads anything.
bool StageReader::namesAStageFile(const StageSectionRule& rule, const std::string& next) const {
    if (!isSafeStageName(next)) {
        reject(rule.header, "stage \"" + next + "\" leaves " + stageFolder);
        return false;
    }
    const GameFile file = findGameFile(stageFolder + next);
    if (file.found && probeFile(file.path) != FileFault::None) {
        reject(rule.header, "stage \"" + next + "\" is not a file");
        return false;
    }
    return true;
}

void StageReader::warnOfTransitionsAtTheStart() const {
    for (const auto& [t, line, header] : transitions_) {
        std::string covered;
        for (int which : {1, 2}) {
            const Player* player = which == 1 ? world_.player1() : world_.player2();
            if (!t->isInactive() &&
                circleReachesBox(world_.startPosition(which), player->getBounds().radius, *t)) {
                covered += (covered.empty() ? "player " : " and ") + std::to_string(which);
            }
        }
        if (!covered.empty()) {
            report(path_ + ":" + std::to_string(line), std::string(header) + " line",
                   "its box covers " + covered + "'s start, so \"" + t->getNextStage() +
                       "\" loads the moment the players are there");
        }
    }
}

}  // namespace

void buildStage(GameWorld& world, const FileContents& file, bool tell) {
    world.setStart(1, Vector3::ZERO, world.startHeading(1));
    world.setStart(2, Vector3::ZERO, world.startHeading(2));
    StageReader reader(world, file.path,
                       {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()}, tell);
    reader.run();
    if (world.player1() == nullptr || world.player2() == nullptr) {
        reader.report(file.path, "no [Players] section; the players start at the origin");
        world.ensurePlayer(1);
        world.ensurePlayer(2);
    }
    reader.tellWhatWasLeftOut();
    reader.warnOfTransitionsAtTheStart();
}
