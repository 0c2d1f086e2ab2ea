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
#include "formats/text_lines.h"
#include "game/collision_pass.h"
#include "game/game_world.h"
#include "game/stage_fields.h"
#include "game/type_templates.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"
#include "util/engine_string.h"

namespace {

constexpr std::size_t maxLineLength = 255;

struct NamedCode {
    const char* word;
    EntityType code;
};

constexpr NamedCode bossCodes[] = {
    {"Fortress", FortressType},
    {"Potshot", PotshotType},
    {"Incinerate", IncinerateType},
    {"Overboard", OverboardType},
};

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
        : world_(world), path_(path), lines_(text, maxLineLength), tell_(tell) {}

    void run();
    // Warns of each transition whose box a player at a start point touches:
    // the stage it names loads the moment the players are there.
    void warnOfTransitionsAtTheStart() const;
    // One line for the lines left out for want of room, if any were.
    void tellWhatWasLeftOut() const;
    void report(std::string_view subject, std::string_view what, std::string_view why = {}) const;

  private:
    using Section = void (StageReader::*)();
    struct SectionEntry {
        const char* header;
        Section read;
    };
    static const SectionEntry sections[];

    // False at the end of the file. A line without a line feed after it sets
    // lastLineUnterminated.
    bool readLine(std::string& line);
    // Reads data lines up to the first empty one; an over-long line is
    // rejected here and does not end the section.
    using LineReader = void (StageReader::*)(StageFields&);
    void untilEmptyLine(LineReader readOne);
    // One data line for an exactly-one section; false at the end of the file
    // or for a rejected over-long line, which still uses up its place.
    bool dataLine(std::string& line);
    void reject(const std::string& section, const std::string& fault) const;
    // For a line that is used, mended as the note says.
    void warn(const std::string& section, const std::string& note) const;
    bool check(StageFields& f, const char* section) const;
    bool fitsClass(const std::string& word, TemplateClass wanted, const char* section) const;
    void linkToGate(StaticEntity& entity, std::uint32_t gateNumber) const;

    // Spawns the code, applies the word's template and places the entity at
    // the point plus the offset, turned by the heading.
    StaticEntity* place(int code, const std::string& word, const Vector3& at, float heading);
    // Whether the stage may still place that many entities, of them that
    // many ships; a line that would go past a bound is left out, and counted.
    bool roomFor(int entities, const char* section, int ships = 0);

    void offset();
    void seafloor();
    void players();
    void transitions();
    bool namesAStageFile(const std::string& next) const;
    void islands() { untilEmptyLine(&StageReader::island); }
    void gates() { untilEmptyLine(&StageReader::gate); }
    void buildings() { untilEmptyLine(&StageReader::building); }
    void enemies() { untilEmptyLine(&StageReader::enemy); }
    void bosses() { untilEmptyLine(&StageReader::boss); }
    void pickups() { untilEmptyLine(&StageReader::pickup); }
    void environment() { untilEmptyLine(&StageReader::hazard); }

    void island(StageFields& f);
    void gate(StageFields& f);
    void building(StageFields& f);
    void enemy(StageFields& f);
    void boss(StageFields& f);
    void pickup(StageFields& f);
    void hazard(StageFields& f);
    void playerStart(int which);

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
    };
    std::vector<ReadTransition> transitions_;
    bool tell_;
    int placed_ = 0;
    int ships_ = 0;
    std::map<std::string, int> leftOut_;
};

const StageReader::SectionEntry StageReader::sections[] = {
    {"[Offset]", &StageReader::offset},           {"[Seafloor]", &StageReader::seafloor},
    {"[Islands]", &StageReader::islands},         {"[Gates]", &StageReader::gates},
    {"[Buildings]", &StageReader::buildings},     {"[Enemies]", &StageReader::enemies},
    {"[Bosses]", &StageReader::bosses},           {"[Pickups]", &StageReader::pickups},
    {"[Environment]", &StageReader::environment}, {"[Players]", &StageReader::players},
    {"[Transitions]", &StageReader::transitions},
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

bool StageReader::roomFor(int entities, const char* section, int ships) {
    if (placed_ + entities > maxStageEntities || ships_ + ships > maxStageShips) {
        ++leftOut_[section];
        return false;
    }
    placed_ += entities;
    ships_ += ships;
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
               std::to_string(maxStageShips) + " of them ships and bosses)",
           "left out " + lines);
}

bool StageReader::check(StageFields& f, const char* section) const {
    if (!f.ok()) {
        reject(section, f.error());
    }
    return f.ok();
}

bool StageReader::fitsClass(const std::string& word, TemplateClass wanted,
                            const char* section) const {
    if (templateClassOf(word) == wanted) {
        return true;
    }
    reject(section, "unknown type word \"" + word + "\"");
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

void StageReader::untilEmptyLine(LineReader readOne) {
    std::string line;
    while (readLine(line)) {
        if (lineTooLong_) {
            reject("data", "longer than 255 characters");
            continue;
        }
        if (isBlankLine(line)) {
            return;
        }
        StageFields fields(line);
        (this->*readOne)(fields);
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
        for (const SectionEntry& section : sections) {
            if (line == section.header) {
                (this->*section.read)();
                break;
            }
        }
    }
}

void StageReader::offset() {
    std::string line;
    if (!dataLine(line)) {
        return;
    }
    StageFields f(line);
    float x = 0.0f;
    float z = 0.0f;
    f.real(x, "x");
    f.real(z, "z");
    if (!check(f, "[Offset]")) {
        return;
    }
    offset_ = {x, 0.0f, z};
    if (world_.water() == nullptr) {
        auto water = std::make_unique<Obstacle>(&world_);
        water->setId(world_.nextId());
        water->setModelName("water01.X");
        water->setPosition(offset_);
        world_.setWater(std::move(water));
    }
}

void StageReader::seafloor() {
    std::string line;
    if (!dataLine(line)) {
        return;
    }
    auto floor = std::make_unique<Obstacle>(&world_);
    floor->setId(world_.nextId());
    floor->setPosition(offset_);
    floor->setModelName(line.c_str());
    world_.setSeaFloor(std::move(floor));
}

void StageReader::island(StageFields& f) {
    auto [model, x, z, ax, az, bx, bz, persistent] = readIslandLine(f);
    if (!check(f, "[Islands]")) {
        return;
    }
    // The collision pass takes (ax, az) as the smaller corner.
    if (ax > bx || az > bz) {
        warn("[Islands]", "box corners given the other way round, taken in order");
        if (ax > bx) {
            std::swap(ax, bx);
        }
        if (az > bz) {
            std::swap(az, bz);
        }
    }
    if (!roomFor(2, "[Islands]")) {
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

void StageReader::gate(StageFields& f) {
    auto [number, word, x, z, heading, locks, ramProof, needsKey] = readGateLine(f);
    if (!check(f, "[Gates]") || !fitsClass(word, TemplateClass::Gate, "[Gates]") ||
        !roomFor(1, "[Gates]")) {
        return;
    }
    // A gate holds its count in 16 signed bits; it stays, shut, with its guards.
    if (locks > INT16_MAX) {
        warn("[Gates]", "lock count " + std::to_string(locks) + " taken as 32767");
        locks = INT16_MAX;
    }
    auto* g = static_cast<Gate*>(place(GateType, word, {x, 0.0f, z}, heading));
    gateIds_[number] = g->getId();
    g->setLockCount(static_cast<std::int16_t>(locks));
    g->setRamProof(ramProof);
    g->setNeedsKey(needsKey);
}

void StageReader::building(StageFields& f) {
    const Placement at = readPlacement(f, WithHeight::Yes);
    std::uint32_t gateNumber = 0;
    f.number(gateNumber, "gate number");
    if (!check(f, "[Buildings]") || !fitsClass(at.word, TemplateClass::Building, "[Buildings]") ||
        !roomFor(1, "[Buildings]")) {
        return;
    }
    linkToGate(*place(BuildingType, at.word, {at.x, at.y, at.z}, at.heading), gateNumber);
}

void StageReader::enemy(StageFields& f) {
    const Placement at = readPlacement(f, WithHeight::No);
    const std::string& word = at.word;
    std::string drop;
    std::uint32_t gateNumber = 0;
    bool randomDrop = false;
    f.number(gateNumber, "gate number");
    f.word(drop, "drop");
    f.flag(randomDrop, "random-drop");
    // "Incinerate" too: its template serves an enemy ship as well as the boss.
    if (!check(f, "[Enemies]") || !fitsClass(word, TemplateClass::Enemy, "[Enemies]") ||
        !roomFor(1, "[Enemies]", 1)) {
        return;
    }
    auto* e = static_cast<Enemy*>(place(EnemyType, word, {at.x, 0.0f, at.z}, at.heading));
    linkToGate(*e, gateNumber);
    e->setDropType(drop);
    e->setRandomDrop(randomDrop);
}

void StageReader::boss(StageFields& f) {
    const Placement at = readPlacement(f, WithHeight::No);
    const std::string& word = at.word;
    std::uint32_t gateNumber = 0;
    f.number(gateNumber, "gate number");
    if (!check(f, "[Bosses]")) {
        return;
    }
    const NamedCode* found = nullptr;
    for (const NamedCode& entry : bossCodes) {
        if (word == entry.word) {
            found = &entry;
        }
    }
    if (found == nullptr) {
        reject("[Bosses]", "unknown type word \"" + word + "\"");
        return;
    }
    if (!roomFor(1, "[Bosses]", 1)) {
        return;
    }
    linkToGate(*place(found->code, word, {at.x, 0.0f, at.z}, at.heading), gateNumber);
}

void StageReader::pickup(StageFields& f) {
    const Placement at = readPlacement(f, WithHeight::No);
    const std::string& word = at.word;
    if (!check(f, "[Pickups]")) {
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
        reject("[Pickups]", "unknown type word \"" + word + "\"");
        return;
    }
    if (!roomFor(1, "[Pickups]")) {
        return;
    }
    place(code, word, {at.x, 0.0f, at.z}, at.heading);
}

void StageReader::hazard(StageFields& f) {
    const Placement at = readPlacement(f, WithHeight::No);
    if (!check(f, "[Environment]") || !fitsClass(at.word, TemplateClass::Hazard, "[Environment]") ||
        !roomFor(1, "[Environment]")) {
        return;
    }
    place(HazardType, at.word, {at.x, 0.0f, at.z}, at.heading);
}

// A rejected start line leaves that start at the origin; the player still
// exists afterwards.
void StageReader::playerStart(int which) {
    std::string line;
    if (dataLine(line)) {
        StageFields f(line);
        float x = 0, z = 0, heading = 0;
        f.real(x, "x");
        f.real(z, "z");
        f.real(heading, "heading");
        if (check(f, "[Players]")) {
            world_.setStart(which, Vector3{x, 0.0f, z} + offset_, heading);
        }
    }
    world_.ensurePlayer(which);
}

void StageReader::players() {
    playerStart(1);
    playerStart(2);
    for (int which : {1, 2}) {
        Player* p = which == 1 ? world_.player1() : world_.player2();
        p->setPosition(world_.startPosition(which));
        p->setOrientation(headingRotation(world_.startHeading(which)));
        p->setVelocity(Vector3::ZERO);
    }
    std::string skipped;
    readLine(skipped);
}

void StageReader::transitions() {
    std::string line;
    if (!dataLine(line)) {
        return;
    }
    StageFields f(line);
    float ax = 0, az = 0, bx = 0, bz = 0;
    std::uint32_t gateNumber = 0;
    std::string next;
    f.real(ax, "ax");
    f.real(az, "az");
    f.real(bx, "bx");
    f.real(bz, "bz");
    f.number(gateNumber, "gate number");
    f.word(next, "file");
    if (!check(f, "[Transitions]") || !namesAStageFile(next) || !roomFor(1, "[Transitions]")) {
        return;
    }
    const Vector3 a{ax, 0.0f, az};
    const Vector3 b{bx, 0.0f, bz};
    const Vector3 half = (b - a) * 0.5f;
    auto* t = static_cast<Transition*>(world_.spawn(TransitionType));
    linkToGate(*t, gateNumber);
    t->setPosition(half + offset_);
    t->setBox(a - half, b - half);
    t->setNextStage(next);
    transitions_.push_back({t, lineNumber_});
}

// A stage not there yet may still come; a name that leaves the folder, or one
// that names a folder or device, never loads anything.
bool StageReader::namesAStageFile(const std::string& next) const {
    if (!isSafeStageName(next)) {
        reject("[Transitions]", "stage \"" + next + "\" leaves " + stageFolder);
        return false;
    }
    const GameFile file = findGameFile(stageFolder + next);
    if (file.found && probeFile(file.path) != FileFault::None) {
        reject("[Transitions]", "stage \"" + next + "\" is not a file");
        return false;
    }
    return true;
}

void StageReader::warnOfTransitionsAtTheStart() const {
    for (const auto& [t, line] : transitions_) {
        std::string covered;
        for (int which : {1, 2}) {
            const Player* player = which == 1 ? world_.player1() : world_.player2();
            if (!t->isInactive() &&
                circleReachesBox(world_.startPosition(which), player->getBounds().radius, *t)) {
                covered += (covered.empty() ? "player " : " and ") + std::to_string(which);
            }
        }
        if (!covered.empty()) {
            report(path_ + ":" + std::to_string(line), "[Transitions] line",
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
