#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "entities/building.h"
#include "entities/dynamic_entity.h"
#include "world_fixture.h"

namespace {

// Every entity kind: islands, each gate kind, towers, all enemy ships, the
// four bosses, every pickup, every hazard, and exits between two stages.
const char* stageOne = R"([Offset]
0 0

[Seafloor]
sea_bed.x

[Islands]
island01.x 300 300 250 250 350 350 1
island02.x -300 300 -350 250 -250 350 0

[Gates]
1 BasicGate 0 -150 0 2 0 0
2 CannonGate 150 -150 0 1 0 1
3 TransitionGateOpen 0 400 0 0 1 0
4 FireGate -150 -150 1.5 3 1 0
5 WaterGate 300 -150 0 1 0 0
6 TransitionGateH 450 0 0 1 1 0

[Buildings]
BasicTower 100 0 100 0 1
CannonTower -100 5 100 0 1
FireTower 100 0 -100 0 2
WaterTower -100 0 -100 0 0

[Enemies]
BasicShipS 200 0 0 1 Health 0
BasicShipB -200 0 0 1 Stamina 1
CannonShipS 0 200 0 2 Ammo 0
CannonShipB 0 -200 0 4 TreasureChest 1
FireShipA 250 250 0 4 none 0
FireShipB -250 -250 0 5 Health 1
WaterShipA 250 -250 0 5 Ammo 1
WaterShipB -250 250 0 0 none 0

[Bosses]
Fortress 500 500 0 1
Potshot -500 500 0 2
Incinerate 500 -500 0 4
Overboard -500 -500 0 5

[Pickups]
Key 20 20 0
Shotgun 40 20 0
FlameCannon 60 20 0
Flamethrower 80 20 0
Ammo 20 40 0
Health 40 40 0
Stamina 60 40 0
TreasureChest 80 40 0
Ram 20 60 0
Random 40 60 0

[Environment]
Whirlpool 0 60 0
OilPatch 60 0 0
CoralReef -60 0 0
Rock 0 -60 0
Mine 60 60 0

[Players]
0 0 0
40 0 0

[Transitions]
-50 900 50 1000 3 stage2.map
)";

const char* stageTwo = R"([Offset]
0 600

[Islands]
island03.x 100 100 50 50 150 150 0

[Enemies]
BasicShipS 0 100 0 0 Health 1

[Environment]
Rock 50 50 0

[Players]
0 0 0
40 0 0

[Transitions]
-50 -300 50 -200 0 stage1.map
)";

const char* keys[] = {"W",  "A",    "D",     "T",       "Y",       "U",       "G",
                      "UP", "LEFT", "RIGHT", "NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3"};

std::string randomControls(unsigned seed, double seconds) {
    std::mt19937 random(seed);
    std::ostringstream script;
    for (double t = 0; t < seconds; t += 0.25) {
        for (const char* key : keys) {
            if (random() % 3 == 0) {
                script << t << " key " << (random() % 2 ? "down " : "up ") << key << "\n";
            }
        }
    }
    return script.str();
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

class SoakTest : public WorldFixture {
  protected:
    // Runs the game on random controls and returns a digest of the end state.
    std::string run(unsigned seed, int frames) {
        writeStage("stage2.map", stageTwo);
        useScript(randomControls(seed, frames / 60.0 + 1));
        start(stageOne, seed);
        for (int i = 0; i < frames; ++i) {
            frame();
            if (i % 10 == 0) {
                checkState(i);
            }
            if (::testing::Test::HasFailure()) {
                break;
            }
        }
        std::ostringstream digest;
        for (const auto& [id, e] : world->activeEntities()) {
            digest << id << ':' << e->getType() << ':' << e->getPosition().x << ','
                   << e->getPosition().z << ' ';
        }
        return digest.str();
    }

    void checkState(int frameNumber) {
        for (const auto& [id, e] : world->activeEntities()) {
            ASSERT_TRUE(finite(e->getPosition())) << "frame " << frameNumber << " id " << id;
            const int type = e->getType();
            if (isBuildingType(type)) {
                ASSERT_TRUE(std::isfinite(static_cast<Building*>(e)->getHealth()));
            } else if (isShipType(type) || type == BulletType) {
                auto* d = static_cast<DynamicEntity*>(e);
                ASSERT_TRUE(finite(d->getVelocity())) << "frame " << frameNumber << " id " << id;
                ASSERT_TRUE(std::isfinite(d->getHealth())) << "frame " << frameNumber;
            }
        }
        for (Player* p : {world->player1(), world->player2()}) {
            ASSERT_TRUE(finite(p->getPosition()) && finite(p->getVelocity()));
            ASSERT_TRUE(std::isfinite(p->getHealth()) && std::isfinite(p->getStamina()));
        }
        for (std::size_t k = 0; k < poolCount; ++k) {
            ASSERT_LT(world->pool(static_cast<PoolKind>(k)).size(), 2000u) << "pool " << k;
        }
    }
};

TEST_F(SoakTest, ThousandsOfRandomFramesKeepEveryStateFiniteAndThePoolsBounded) {
    run(12345, 6000);
    EXPECT_LE(world->pool(PoolKind::Players).size(), 2u);
}

TEST_F(SoakTest, TheSameControlsGiveTheSameGame) {
    const std::string first = run(777, 600);
    TearDown();
    SetUp();
    const std::string second = run(777, 600);
    EXPECT_EQ(first, second);
}
