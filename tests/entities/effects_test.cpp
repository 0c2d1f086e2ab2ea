// What the entities show through the world's particles: a flash and smoke at
// each muzzle, a splash where a shot falls, splinters where it strikes, fire
// on flames, a glow on pellets and foam behind a ship under way.
#include <functional>

#include "entities/enemy.h"
#include "entities/weapon.h"
#include "game/world_fixture.h"
#include "render/particles.h"

namespace {

const Vector3 muzzle{100, 7, 50};

class ShownEffects : public WorldFixture {
  public:
    // A weapon's reload since its construction.
    void reload() { pass(6); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->update(1.0f / 60.0f);
        }
    }
    void fireAlongMinusZ(Weapon& weapon) {
        weapon.fire(muzzle, Vector3::ZERO, Quaternion::IDENTITY, p1().getId());
    }
    Player& sailor() { return p1(); }

  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        useScript("", 0.1);
        // Both ships well away from the line of fire.
        start(playersOnly(-300, 300, -200, 300));
        pass(6);
    }

    // Live particles of the burst within reach of the point.
    int near(Burst burst, const Vector3& at, float reach) const {
        int n = 0;
        world->effects().particles().forEachLive([&](const Vector3& p, Burst b) {
            n += b == burst && squaredDistance(p, at) <= reach * reach ? 1 : 0;
        });
        return n;
    }
    int live(Burst burst) const { return near(burst, Vector3::ZERO, 1e9f); }
};

struct Sight {
    const char* name;
    const char* what;
    std::function<void(ShownEffects&, GameWorld&)> act;
    Burst burst;
    Vector3 where;
    float reach;
};

const Vector3 ballEnd = muzzle + Vector3{0, 0, -250 * 0.8f};
const Sight sights[] = {
    {"MuzzleFlash", "a cannon fires",
     [](ShownEffects& t, GameWorld& w) {
         Cannon c(&w, true, 30, 250, 0.8f, "Cannon_Ball.X");
         t.reload();
         t.fireAlongMinusZ(c);
     },
     Burst::MuzzleFlash, muzzle, 1.0f},
    {"GunSmoke", "a cannon leaves smoke",
     [](ShownEffects& t, GameWorld& w) {
         Cannon c(&w, true, 30, 250, 0.8f, "Cannon_Ball.X");
         t.reload();
         t.fireAlongMinusZ(c);
     },
     Burst::GunSmoke, muzzle, 1.0f},
    {"Splash", "its ball falls into the sea at the end of its flight",
     [](ShownEffects& t, GameWorld& w) {
         Cannon c(&w, true, 30, 250, 0.8f, "Cannon_Ball.X");
         t.reload();
         t.fireAlongMinusZ(c);
         t.frames(49);
     },
     Burst::Splash, Vector3{ballEnd.x, 0.5f, ballEnd.z}, 8.0f},
    {"Splinters", "its ball strikes a ship",
     [](ShownEffects& t, GameWorld& w) {
         w.spawn(EnemyType, "BasicShipB", {muzzle.x, 0, muzzle.z - 100});
         Cannon c(&w, true, 30, 250, 0.8f, "Cannon_Ball.X");
         t.reload();
         t.fireAlongMinusZ(c);
         t.frames(20);
     },
     Burst::Splinters, Vector3{muzzle.x, muzzle.y, muzzle.z - 58}, 12.0f},
    {"PelletGlow", "a shotgun's pellets glow along their flight",
     [](ShownEffects& t, GameWorld& w) {
         Shotgun s(&w);
         s.setAmmo(1);
         t.reload();
         t.fireAlongMinusZ(s);
         t.frames(10);
     },
     Burst::PelletGlow, muzzle + Vector3{0, 0, -350 * 10 / 60.0f}, 30.0f},
    {"Fire", "a flamethrower's flames burn",
     [](ShownEffects& t, GameWorld& w) {
         Flamethrower f(&w, true);
         t.fireAlongMinusZ(f);
         t.frames(10);
     },
     Burst::Fire, muzzle + Vector3{0, 0, -200 * 10 / 60.0f}, 25.0f},
    {"Wake", "a ship under way leaves foam astern",
     [](ShownEffects& t, GameWorld&) {
         for (int i = 0; i < 60; ++i) {
             t.sailor().control(ThrustAction, 5.025f);
             t.frames(1);
         }
     },
     Burst::Wake, Vector3{-300, 0.4f, 300}, 80.0f},
};

void PrintTo(const Sight& s, std::ostream* out) {
    *out << s.what;
}

class ShownEffectsTable : public ShownEffects, public ::testing::WithParamInterface<Sight> {};

TEST_P(ShownEffectsTable, EachHappeningShowsItsBurstWhereItHappens) {
    const Sight& s = GetParam();
    s.act(*this, *world);
    EXPECT_GT(near(s.burst, s.where, s.reach), 0)
        << s.what << ": " << live(s.burst) << " of them live, none near the place";
}

INSTANTIATE_TEST_SUITE_P(Sights, ShownEffectsTable, ::testing::ValuesIn(sights),
                         [](const ::testing::TestParamInfo<Sight>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ShownEffects, FoamLiesAsternOfTheSailingShipAndNotOfTheOneAtRest) {
    for (int i = 0; i < 60; ++i) {
        p1().control(ThrustAction, 5.025f);
        frames(1);
    }
    const Vector3 bow = p1().getOrientation().forward();
    int astern = 0;
    int ahead = 0;
    world->effects().particles().forEachLive([&](const Vector3& p, Burst b) {
        if (b != Burst::Wake) {
            return;
        }
        EXPECT_NEAR(p.y, 0.4f, 1e-3f) << "on the water";
        (dot(p - p1().getPosition(), bow) < 0 ? astern : ahead) += 1;
        EXPECT_GT(squaredDistance(p, p2().getPosition()), 50.0f * 50.0f) << "by the ship at rest";
    });
    EXPECT_GT(astern, 5);
    EXPECT_EQ(ahead, 0);
}

// The particles draw on their own numbers: the world's random generator, and
// so every later decision it makes, is left as it was.
TEST_F(ShownEffects, ShowingLeavesTheWorldsRandomNumbersAlone) {
    GameRandom untouched = world->random();
    Cannon c(world.get(), true, 30, 250, 0.8f, "Cannon_Ball.X");
    reload();
    fireAlongMinusZ(c);
    frames(60);
    EXPECT_EQ(world->random().next(), untouched.next());
}

TEST_F(ShownEffects, EveryParticleGoesOnceItsTimeIsUp) {
    Cannon c(world.get(), true, 30, 250, 0.8f, "Cannon_Ball.X");
    pass(6);
    fireAlongMinusZ(c);
    frames(60);
    EXPECT_GT(world->effects().particles().liveCount(), 0);
    frames(180);
    EXPECT_EQ(world->effects().particles().liveCount(), 0);
}

}  // namespace
