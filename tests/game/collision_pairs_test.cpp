#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "entities/entity_type.h"
#include "game/collision_pass.h"

namespace {

struct Call {
    std::string pair;  // "self>other"
    float selfX;
    float otherX;
};

class Named {
  public:
    virtual ~Named() = default;
    virtual const std::string& name() const = 0;
};

// Writes every collide call it receives into the shared log. Every member sits
// at the origin with radius 10 and a box just east of its position, so every
// pair the pass tests touches: a circle meeting its first box is pushed to
// x = -5, where it still touches everything else.
template <class Base>
class Recorder : public Base, public Named {
  public:
    Recorder(std::vector<Call>& log, std::string name, int typeCode)
        : Base(nullptr), log_(log), name_(std::move(name)) {
        this->type = typeCode;
        this->activate();
        this->setRadius(10);
        this->setBox({5, 0, -1}, {6, 0, 1});
    }
    void update(float) override {}
    void collide(StaticEntity* other) override {
        log_.push_back({name_ + ">" + dynamic_cast<const Named&>(*other).name(),
                        this->getPosition().x, other->getPosition().x});
    }
    const std::string& name() const override { return name_; }
    // Without the world that deactivate() tells.
    void setInactive() { this->inactive = true; }

  private:
    std::vector<Call>& log_;
    std::string name_;
};

class Ship : public Recorder<DynamicEntity> {
  public:
    Ship(std::vector<Call>& log, std::string name) : Recorder(log, std::move(name), EnemyType) {
        setMaxHealth(100);
        setHealth(100);
    }
};

class Tower : public Recorder<Building> {
  public:
    Tower(std::vector<Call>& log, std::string name) : Recorder(log, std::move(name), BuildingType) {
        setHealth(100);
    }
};

class CollisionPairsTest : public ::testing::Test {
  protected:
    void SetUp() override { build(); }

    void build() {
        using enum PoolKind;
        pools = EntityPools{};
        named.clear();
        log.clear();
        add<Ship>(Players, "P1");
        add<Ship>(Players, "P2");
        add<Ship>(Enemies, "E1");
        add<Ship>(Enemies, "E2");
        add<Ship>(PickupsAndBosses, "J");
        add<Tower>(Buildings, "B");
        add<Ship>(Hazards, "H");
        add<Ship>(Gates, "G");
        add<Ship>(Obstacles, "O");
        add<Ship>(Transitions, "T");
        add<Ship>(Scenery, "S");
        add<Ship>(Projectiles, "D");
    }

    template <class T>
    void add(PoolKind kind, const std::string& name) {
        auto e = std::make_unique<T>(log, name);
        named[name] = e.get();
        pools[kind].push_back(std::move(e));
    }

    std::set<std::string> pairs() const {
        std::set<std::string> found;
        for (const Call& c : log) {
            found.insert(c.pair);
        }
        return found;
    }

    EntityPools pools;
    std::map<std::string, StaticEntity*> named;
    std::vector<Call> log;
};

TEST_F(CollisionPairsTest, EveryPassMeetsItsPoolsInOrderWithTheCallsInOrder) {
    runCollisionPass(pools);
    std::ostringstream calls;
    for (const Call& c : log) {
        calls << c.pair << ' ';
    }
    const std::string expected =
        // Pass 1: players.
        "P1>P2 P1>E1 E1>P1 P1>E2 E2>P1 P1>J J>P1 P1>B B>P1 P1>H H>P1 P1>G G>P1 P1>O O>P1 "
        "P1>T T>P1 "
        "P2>P1 P2>E1 E1>P2 P2>E2 E2>P2 P2>J J>P2 P2>B B>P2 P2>H H>P2 P2>G G>P2 P2>O O>P2 "
        "P2>T T>P2 "
        // Pass 2: enemies.
        "E1>E2 E1>B B>E1 E1>G G>E1 E1>O O>E1 E1>H H>E1 "
        "E2>E1 E2>B B>E2 E2>G G>E2 E2>O O>E2 E2>H H>E2 "
        // Pass 3: pickups and bosses.
        "J>E1 E1>J J>E2 E2>J J>B B>J J>G G>J J>O O>J "
        // Pass 4: projectiles, the projectile's call first.
        "D>O O>D D>G G>D D>J J>D D>E1 E1>D D>E2 E2>D D>B B>D D>P1 P1>D D>P2 P2>D ";
    EXPECT_EQ(calls.str(), expected);
}

TEST_F(CollisionPairsTest, TheBoxPushComesBeforeBothCallsOfItsPair) {
    runCollisionPass(pools);
    std::map<std::string, const Call*> first;
    for (const Call& c : log) {
        first.try_emplace(c.pair, &c);
    }
    // Each circle is still at the origin for the circle tests before its
    // first box, and at -5 for both calls of that box's pair.
    for (const char* circle : {"P1", "E1", "J", "D"}) {
        const std::string box = std::string(circle) == "D" ? "O" : "G";
        const std::string self = std::string(circle) + ">" + box;
        const std::string back = box + ">" + circle;
        ASSERT_TRUE(first.count(self) && first.count(back)) << self;
        EXPECT_FLOAT_EQ(first[self]->selfX, -5) << self;
        EXPECT_FLOAT_EQ(first[back]->otherX, -5) << back;
    }
    EXPECT_FLOAT_EQ(first["P1>H"]->selfX, 0) << "a circle test moves nothing";
}

TEST_F(CollisionPairsTest, HealthConditionsSkipOnlyTheirOwnSteps) {
    const struct {
        const char* sunk;
        std::vector<std::string> skipped;
        std::vector<std::string> kept;
    } cases[] = {
        {"P1",
         {"P1>P2", "P2>P1", "P1>E1", "E1>P1", "P1>J", "P1>B", "D>P1", "P1>D"},
         {"P1>H", "H>P1", "P1>G", "G>P1", "P1>O", "P1>T", "T>P1", "D>P2"}},
        {"E1",
         {"P1>E1", "E1>P1", "P2>E1", "D>E1", "E1>D"},
         {"E1>E2", "E2>E1", "E1>B", "E1>G", "E1>H", "J>E1", "E1>J", "D>E2"}},
        {"B", {"D>B", "B>D"}, {"P1>B", "B>P1", "E1>B", "E2>B", "J>B", "B>J"}},
    };
    for (const auto& c : cases) {
        build();
        StaticEntity* sunk = named.at(c.sunk);
        if (auto* tower = dynamic_cast<Building*>(sunk)) {
            tower->setHealth(0);
        } else {
            static_cast<DynamicEntity*>(sunk)->setHealth(0);
        }
        runCollisionPass(pools);
        const std::set<std::string> met = pairs();
        for (const std::string& p : c.skipped) {
            EXPECT_FALSE(met.count(p)) << c.sunk << " sunk: " << p;
        }
        for (const std::string& p : c.kept) {
            EXPECT_TRUE(met.count(p)) << c.sunk << " sunk: " << p;
        }
    }
}

TEST_F(CollisionPairsTest, InactiveMembersAndSceneryMeetNothing) {
    static_cast<Ship*>(named.at("E2"))->setInactive();
    runCollisionPass(pools);
    for (const std::string& p : pairs()) {
        EXPECT_EQ(p.find("E2"), std::string::npos) << p;
        EXPECT_EQ(p.find('S'), std::string::npos) << p;
    }
}

}  // namespace
