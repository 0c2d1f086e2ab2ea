#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "entities/entity_type.h"
#include "game/collision_pass.h"
#include "game/footprint_grid.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Sandbox;

class Switchable {
  public:
    virtual ~Switchable() = default;
    virtual void setInactive(bool inactive) = 0;
};

// Hands every collide call to the sandbox, which logs it and reacts at random.
template <class Base>
class Probe : public Base, public Switchable {
  public:
    Probe(Sandbox& box, int id, int typeCode) : Base(nullptr), box_(box) {
        this->type = typeCode;
        this->id = id;
        this->activate();
    }
    void update(float) override {}
    void collide(StaticEntity* other) override;
    void setInactive(bool inactive) override { this->inactive = inactive; }

  private:
    Sandbox& box_;
};

void setHealthOf(StaticEntity& e, float health) {
    if (isBuildingType(e.getType())) {
        static_cast<Building&>(e).setHealth(health);
    } else {
        static_cast<DynamicEntity&>(e).setHealth(health);
    }
}

// Where an entity goes and how big it is, drawn from the world's random numbers.
struct Placement {
    Vector3 at;
    float radius;
    Vector3 boxMin;
    Vector3 boxMax;
};
using Placer = std::function<Placement(std::mt19937&)>;

constexpr PoolKind testedPools[] = {
    PoolKind::Players,   PoolKind::Enemies,     PoolKind::PickupsAndBosses,
    PoolKind::Buildings, PoolKind::Hazards,     PoolKind::Gates,
    PoolKind::Obstacles, PoolKind::Transitions, PoolKind::Projectiles,
};

// A world of probes whose collide calls do what collide calls may: move,
// reshape, sink or deactivate either member, and through the world (moving
// the revision) place, revive and add others.
struct Sandbox {
    EntityPools pools;
    std::mt19937 random;
    Placer place;
    std::ostringstream log;
    int nextId = 1;

    Sandbox(unsigned seed, Placer placer, int perPool) : random(seed), place(std::move(placer)) {
        log.precision(9);
        for (PoolKind kind : testedPools) {
            const int count = kind == PoolKind::Players ? 2 : int(random() % (2 * perPool + 1));
            for (int n = 0; n < count; ++n) {
                add(kind);
            }
        }
    }

    StaticEntity& add(PoolKind kind) {
        std::unique_ptr<StaticEntity> e;
        if (kind == PoolKind::Buildings) {
            e = std::make_unique<Probe<Building>>(*this, nextId++, BuildingType);
        } else {
            auto ship = std::make_unique<Probe<DynamicEntity>>(*this, nextId++, EnemyType);
            ship->setMaxHealth(100);
            e = std::move(ship);
        }
        setHealthOf(*e, random() % 8 == 0 ? 0.0f : 100.0f);
        reshape(*e);
        pools[kind].push_back(std::move(e));
        return *pools[kind].back();
    }

    void reshape(StaticEntity& e) {
        const Placement p = place(random);
        e.setPosition(p.at);
        e.setRadius(p.radius);
        e.setBox(p.boxMin, p.boxMax);
    }

    StaticEntity* anyEntity() {
        EntityPool& pool = pools[testedPools[random() % std::size(testedPools)]];
        return pool.empty() ? nullptr : pool[random() % pool.size()].get();
    }

    void react(StaticEntity& self, StaticEntity& other) {
        const Vector3& a = self.getPosition();
        log << self.getId() << '>' << other.getId() << '@' << a.x << ',' << a.z << ' ';
        StaticEntity& either = random() % 2 ? self : other;
        switch (random() % 12) {
            case 0: {
                const Vector3& p = either.getPosition();
                either.setPosition({p.x + float(int(random() % 41) - 20), p.y, p.z});
                break;
            }
            case 1:
                reshape(either);
                break;
            case 2:
                dynamic_cast<Switchable&>(either).setInactive(true);
                break;
            case 3:
                setHealthOf(either, 0.0f);
                break;
            case 4:
                if (StaticEntity* third = anyEntity()) {
                    reshape(*third);
                    ++pools.revision;
                }
                break;
            case 5:
                if (StaticEntity* third = anyEntity(); third && third->isInactive()) {
                    dynamic_cast<Switchable&>(*third).setInactive(false);
                    reshape(*third);
                    ++pools.revision;
                }
                break;
            case 6:
                add(testedPools[random() % std::size(testedPools)]);
                ++pools.revision;
                break;
            default:
                break;
        }
    }

    // The calls of a few frames, then where everything ended.
    std::string play(BroadPhase broadPhase) {
        for (int frame = 0; frame < 3; ++frame) {
            runCollisionPass(pools, broadPhase);
            log << "| ";
        }
        for (const EntityPool& pool : pools.pools) {
            for (const auto& e : pool) {
                log << e->getId() << (e->isInactive() ? "-" : "+") << e->getPosition().x << ','
                    << e->getPosition().z << ' ';
            }
        }
        return log.str();
    }
};

template <class Base>
void Probe<Base>::collide(StaticEntity* other) {
    box_.react(*this, *other);
}

float uniform(std::mt19937& r, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(r);
}

Placement circleOrBox(std::mt19937& r, Vector3 at, float size) {
    const float w = uniform(r, 0, size);
    const float d = uniform(r, 0, size);
    return {at, uniform(r, 0, size), {-w, 0, -d}, {w, 0, d}};
}

struct World {
    const char* name;
    int perPool;
    Placer place;
};

const World worlds[] = {
    {"a crowd where most pairs touch", 40,
     [](std::mt19937& r) {
         return circleOrBox(r, {uniform(r, -60, 60), 0, uniform(r, -60, 60)}, 15);
     }},
    {"a wide sea where few pairs touch", 60,
     [](std::mt19937& r) {
         return circleOrBox(r, {uniform(r, -3000, 3000), 0, uniform(r, -3000, 3000)}, 40);
     }},
    {"huge entities, inverted and negative shapes among small ones", 40,
     [](std::mt19937& r) {
         Placement p = circleOrBox(r, {uniform(r, -500, 500), 0, uniform(r, -500, 500)}, 20);
         switch (r() % 6) {
             case 0:
                 p.radius = uniform(r, 1e3f, 1e5f);
                 break;
             case 1:
                 p.boxMin = {-uniform(r, 1e3f, 1e6f), 0, -10};
                 p.boxMax = {uniform(r, 1e3f, 1e6f), 0, 10};
                 break;
             case 2:
                 std::swap(p.boxMin, p.boxMax);
                 p.radius = -p.radius;
                 break;
             default:
                 break;
         }
         return p;
     }},
    // Whole numbers on a lattice of tens: circles meet exactly at the sum of
    // their radii and circle centres land exactly a radius from box edges.
    {"entities exactly touching", 40,
     [](std::mt19937& r) {
         const float w = float(r() % 3 * 5);
         return Placement{{float(int(r() % 9) - 4) * 10, 0, float(int(r() % 9) - 4) * 10},
                          float(r() % 3 * 5),
                          {-w, 0, -5},
                          {w, 0, 5}};
     }},
    {"entities far outside the sea, tiny and not finite", 40,
     [](std::mt19937& r) {
         Placement p = circleOrBox(r, {uniform(r, -200, 200), 0, uniform(r, -200, 200)}, 30);
         constexpr float far[] = {1e7f, -1e7f, 1e20f, -3e38f, 3e38f, inf, -inf, nan};
         switch (r() % 10) {
             case 0:
                 p.at.x = far[r() % std::size(far)];
                 break;
             case 1:
                 p.at = {far[r() % std::size(far)], 0, far[r() % std::size(far)]};
                 break;
             case 2:
                 p.radius = far[r() % std::size(far)];
                 break;
             case 3:
                 p.boxMax.x = far[r() % std::size(far)];
                 break;
             case 4:
                 p.radius = 1e-30f;
                 p.boxMin = p.boxMax = {};
                 break;
             default:
                 break;
         }
         return p;
     }},
};

TEST(CollisionBroadPhase, TheGridMakesTheCallsOfEveryPairInTheSameOrder) {
    for (const World& world : worlds) {
        std::size_t calls = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(world.name) + ", seed " + std::to_string(seed));
            Sandbox everyPair(seed, world.place, world.perPool);
            Sandbox grid(seed, world.place, world.perPool);
            const std::string expected = everyPair.play(BroadPhase::EveryPair);
            const std::string found = grid.play(BroadPhase::Grid);
            const auto [lost, met] =
                std::mismatch(expected.begin(), expected.end(), found.begin(), found.end());
            ASSERT_TRUE(lost == expected.end() && met == found.end())
                << "from call " << std::count(expected.begin(), lost, '>') << ": every pair "
                << std::string(lost, lost + std::min<std::ptrdiff_t>(120, expected.end() - lost))
                << "\n  grid "
                << std::string(met, met + std::min<std::ptrdiff_t>(120, found.end() - met));
            calls += std::size_t(std::count(expected.begin(), expected.end(), '>'));
        }
        EXPECT_GT(calls, 100u) << world.name << ": too few pairs touched to tell";
    }
}

}  // namespace

namespace {

// Twelve ships far apart and two on one spot, where the first contact
// launches a third into the pool without the revision moving.
struct Launcher : DynamicEntity {
    Launcher(EntityPools& pools, std::ostringstream& log, int id, float x)
        : DynamicEntity(nullptr), pools(pools), log(log) {
        type = EnemyType;
        this->id = id;
        activate();
        setPosition({x, 0, 0});
        setRadius(10);
    }
    void update(float) override {}
    void collide(StaticEntity* other) override {
        log << id << '>' << other->getId() << ' ';
        if (pools[PoolKind::Enemies].size() == 14) {
            pools[PoolKind::Enemies].push_back(std::make_unique<Launcher>(pools, log, 99, 0.0f));
        }
    }
    EntityPools& pools;
    std::ostringstream& log;
};

std::string launchAndPlay(BroadPhase broadPhase) {
    EntityPools pools;
    std::ostringstream log;
    for (int i = 0; i < 14; ++i) {
        pools[PoolKind::Enemies].push_back(
            std::make_unique<Launcher>(pools, log, i + 1, i < 2 ? 0.0f : 1000.0f * float(i)));
    }
    runCollisionPass(pools, broadPhase);
    return log.str();
}

}  // namespace

TEST(CollisionBroadPhase, AShipLaunchedSinceTheGridWasBuiltIsPairedOnceAndNeverWithItself) {
    const std::string expected = "1>2 1>99 2>1 2>99 99>1 99>2 ";
    EXPECT_EQ(launchAndPlay(BroadPhase::EveryPair), expected);
    EXPECT_EQ(launchAndPlay(BroadPhase::Grid), expected);
}

TEST(FootprintGrid, EntriesAddedSinceTheBuildAreEachACandidateOnceInOrder) {
    EntityPools pools;
    std::ostringstream log;
    EntityPool& pool = pools[PoolKind::Enemies];
    const auto add = [&](float x) {
        pool.push_back(std::make_unique<Launcher>(pools, log, int(pool.size()) + 1, x));
    };
    for (float x : {0.0f, 500.0f, 1000.0f, 0.0f}) {
        add(x);
    }
    FootprintGrid grid;
    grid.build(pool, Footprint::Circle);
    add(0.0f);
    add(9000.0f);
    const struct {
        std::size_t from;
        std::vector<std::size_t> found;
    } cases[] = {
        {0, {0, 3, 4, 5}}, {1, {3, 4, 5}}, {4, {4, 5}}, {5, {5}}, {6, {}},
    };
    std::vector<std::size_t> found;
    for (const auto& c : cases) {
        grid.candidates(pool, 0.0f, 0.0f, 10.0f, c.from, found);
        EXPECT_EQ(found, c.found) << "from " << c.from;
    }
}
