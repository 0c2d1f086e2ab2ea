#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "entities/building.h"
#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/obstacle.h"
#include "entities/weapon.h"
#include "platform/files/file_reader.h"
#include "world_fixture.h"

namespace {

const char* exampleStage = R"([Offset]
1000 -500

[Seafloor]
sea_bed.x

[Islands]
island01.x 100 200 40 150 160 260 1

[Gates]
7 BasicGate 300 0 1.5 2 0 1

[Buildings]
CannonTower 120 0 210 0 7

[Enemies]
BasicShipS 500 100 3 7 Health 1

[Bosses]
Fortress 800 900 0 7

[Pickups]
Random 50 50 0

[Environment]
Rock 600 600 0

[Players]
0 0 0
50 0 0

[Transitions]
900 -100 1100 100 7 stage2.map
)";

}  // namespace

class StageLoaderTest : public WorldFixture {
  protected:
    std::vector<StaticEntity*> active(int type) const {
        std::vector<StaticEntity*> found;
        for (const auto& [id, e] : world->activeEntities()) {
            if (e->getType() == type) {
                found.push_back(e);
            }
        }
        return found;
    }

    StaticEntity& only(int type) const {
        auto found = active(type);
        EXPECT_EQ(found.size(), 1u) << "type " << type;
        return *found.at(0);
    }

    static void expectBox(const StaticEntity& e, float minX, float minZ, float maxX, float maxZ) {
        const EntityBounds b = e.getBounds();
        EXPECT_FLOAT_EQ(b.boxMin.x + e.getPosition().x, minX);
        EXPECT_FLOAT_EQ(b.boxMin.z + e.getPosition().z, minZ);
        EXPECT_FLOAT_EQ(b.boxMax.x + e.getPosition().x, maxX);
        EXPECT_FLOAT_EQ(b.boxMax.z + e.getPosition().z, maxZ);
    }
};

TEST_F(StageLoaderTest, ExampleStageBuildsEveryEntityWithItsPlaceBoxAndLinks) {
    start(exampleStage);
    EXPECT_EQ(world->activeEntities().size(), 11u);

    ASSERT_NE(world->water(), nullptr);
    EXPECT_EQ(world->water()->getPosition(), (Vector3{1000, 0, -500}));
    EXPECT_EQ(world->water()->getModelName(), "water01.X");
    ASSERT_NE(world->seaFloor(), nullptr);
    EXPECT_EQ(world->seaFloor()->getModelName(), "sea_bed.x");
    EXPECT_EQ(world->seaFloor()->getPosition(), (Vector3{1000, 0, -500}));

    StaticEntity& island = only(ObstacleType);
    EXPECT_EQ(island.getPosition(), (Vector3{1100, 0, -300}));
    EXPECT_EQ(island.getModelName(), "island01.x");
    EXPECT_TRUE(island.isPersistent());
    expectBox(island, 1040, -350, 1160, -240);
    StaticEntity& vegetation = only(SceneryType);
    EXPECT_EQ(vegetation.getModelName(), "island01T.X");
    EXPECT_EQ(vegetation.getPosition(), island.getPosition());
    EXPECT_FLOAT_EQ(vegetation.getBounds().radius, 0.0f);

    auto& gate = static_cast<Gate&>(only(GateType));
    EXPECT_EQ(gate.getPosition(), (Vector3{1300, 0, -500}));
    EXPECT_EQ(gate.getLockCount(), 2);
    EXPECT_FALSE(gate.getRamProof());
    EXPECT_TRUE(gate.getNeedsKey());
    EXPECT_EQ(gate.getModelName(), "basic_gate.x");

    auto& tower = static_cast<Building&>(only(BuildingType));
    EXPECT_EQ(tower.getPosition(), (Vector3{1120, 0, -290}));
    EXPECT_EQ(tower.getModelName(), "cannon_tower.x");
    EXPECT_EQ(tower.getLinkedId(), gate.getId());

    auto& enemy = static_cast<Enemy&>(only(EnemyType));
    EXPECT_EQ(enemy.getPosition(), (Vector3{1500, 0, -400}));
    EXPECT_EQ(enemy.getLinkedId(), gate.getId());
    EXPECT_EQ(enemy.getDropType(), "Health");
    EXPECT_TRUE(enemy.getRandomDrop());
    EXPECT_NEAR(enemy.getOrientation().w, std::cos(1.5f), 1e-6);

    StaticEntity& fortress = only(FortressType);
    EXPECT_EQ(fortress.getPosition(), (Vector3{1800, 0, 400}));
    EXPECT_EQ(fortress.getLinkedId(), gate.getId());

    std::vector<StaticEntity*> crates;
    for (int code : {AmmoPickupType, HealthPickupType, StaminaPickupType}) {
        for (StaticEntity* e : active(code)) {
            crates.push_back(e);
        }
    }
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(crates[0]->getModelName(), "random_crate.x");
    EXPECT_EQ(crates[0]->getPosition(), (Vector3{1050, 0, -450}));

    EXPECT_EQ(only(HazardType).getPosition(), (Vector3{1600, 0, 100}));

    EXPECT_EQ(p1().getPosition(), (Vector3{1000, 0, -500}));
    EXPECT_EQ(p2().getPosition(), (Vector3{1050, 0, -500}));

    auto& exit = static_cast<Transition&>(only(TransitionType));
    expectBox(exit, 1900, -600, 2100, -400);
    EXPECT_EQ(exit.getLinkedId(), gate.getId());
    EXPECT_EQ(exit.getNextStage(), "stage2.map");
}

TEST_F(StageLoaderTest, OffsetsGateLinksAndHeightsFollowTheFileOrder) {
    start(
        "[Enemies]\nBasicShipS 0 0 0 3 none 0\n\n"
        "[Gates]\n3 BasicGate 0 0 0 1 0 0\n3 WaterGate 10 0 0 1 0 0\n\n"
        "[Offset]\n100 200\n\n"
        "[Offset]\n-50 0\n\n"
        "[Buildings]\nBasicTower 5 7 5 0 3\n\n" +
        playersOnly());
    auto& enemy = static_cast<Enemy&>(only(EnemyType));
    EXPECT_EQ(enemy.getLinkedId(), 0) << "gate 3 was read after the enemy";
    auto& tower = static_cast<Building&>(only(BuildingType));
    const auto gates = active(GateType);
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(tower.getLinkedId(), gates[1]->getId()) << "the later gate 3 wins";
    EXPECT_EQ(tower.getPosition(), (Vector3{-45, 7, 5})) << "only buildings have a height";
    EXPECT_EQ(world->water()->getPosition(), (Vector3{100, 0, 200})) << "water stays at first";
}

struct BadLineCase {
    const char* name;
    std::string stage;
    const char* fault;
};

class StageLoaderBadLineTest : public StageLoaderTest,
                               public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(StageLoaderBadLineTest, RejectsTheLineWithOneMessageAndGoesOn) {
    const BadLineCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    start(c.stage + "[Environment]\nMine 1 2 0\n\n" + playersOnly());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, ::testing::HasSubstr("World/stage1.map:2:"));
    EXPECT_THAT(err, ::testing::HasSubstr(c.fault));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Only the mine and the players were built.
    EXPECT_EQ(world->activeEntities().size(), 3u);
    EXPECT_EQ(only(HazardType).getModelName(), "mine.x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageLoaderBadLineTest,
    ::testing::Values(
        BadLineCase{"MissingField", "[Gates]\n1 BasicGate 0 0 0 1 0\n\n",
                    "missing field needs-key"},
        BadLineCase{"NotANumber", "[Pickups]\nHealth 1x 0 0\n\n", "x is not a number"},
        BadLineCase{"NotFinite", "[Pickups]\nHealth nan 0 0\n\n", "x is not a number"},
        BadLineCase{"Infinite", "[Pickups]\nHealth 0 -inf 0\n\n",
                    "field z is out of range: \"-inf\", beyond what a stage may hold (1000000)"},
        BadLineCase{"BeyondAMillion", "[Environment]\nMine 0 0 1000001\n\n",
                    "field heading is out of range: \"1000001\""},
        BadLineCase{"BeyondAFloat", "[Islands]\nisland01.x 0 0 -1 -1 1 1e39 0\n\n",
                    "field bz is out of range"},
        BadLineCase{"UnknownEnemyWord", "[Enemies]\nPirateShip 0 0 0 0 none 0\n\n",
                    "unknown type word"},
        BadLineCase{"GateInBuildings", "[Buildings]\nBasicGate 0 0 0 0 0\n\n", "unknown type word"},
        BadLineCase{"UnknownHazard", "[Environment]\nVolcano 0 0 0\n\n", "unknown type word"},
        BadLineCase{"TowerInGates", "[Gates]\n1 BasicTower 0 0 0 1 0 0\n\n", "unknown type word"},
        BadLineCase{"UnknownBoss", "[Bosses]\nKraken 0 0 0 0\n\n", "unknown type word"},
        BadLineCase{"UnknownPickup", "[Pickups]\nGold 0 0 0\n\n", "unknown type word"},
        BadLineCase{"UnprintableWord", "[Pickups]\nGo\x1B[2Jld\xFF 0 0 0\n\n",
                    "unknown type word \"Go\\x1B[2Jld\\xFF\""},
        BadLineCase{"FlagOutOfRange", "[Islands]\nisland01.x 0 0 -1 -1 1 1 2\n\n",
                    "persistent is not a whole number"},
        BadLineCase{"TooLong", "[Pickups]\nHealth 0 0 0 " + std::string(250, '9') + "\n\n",
                    "longer than 255"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines the game's stages may hold: they are mended with one warning, or
// simply built.
TEST_F(StageLoaderTest, LinesThatCanBeMendedAreBuiltWithAtMostOneWarning) {
    const struct {
        const char* name;
        std::string stage;
        const char* warning;  // empty: none at all
        std::function<void()> check;
    } cases[] = {
        {"lock count above 32767",
         "[Gates]\n1 BasicGate 0 0 0 32768 0 0\n\n[Enemies]\nBasicShipS 0 0 0 1 none 0\n\n",
         "World/stage1.map:2: [Gates] line: lock count 32768 taken as 32767",
         [this] {
             auto& gate = static_cast<Gate&>(only(GateType));
             EXPECT_EQ(gate.getLockCount(), 32767);
             EXPECT_EQ(only(EnemyType).getLinkedId(), gate.getId()) << "its guard stays linked";
         }},
        {"island corners the other way round", "[Islands]\nisland01.x 10 0 11 -1 9 1 0\n\n",
         "World/stage1.map:2: [Islands] line: box corners given the other way round",
         [this] {
             expectBox(only(ObstacleType), 9, -1, 11, 1);
             EXPECT_EQ(only(SceneryType).getModelName(), "island01T.X");
         }},
        {"boss ship among the enemies", "[Enemies]\nIncinerate 0 0 0 0 none 0\n\n", "",
         [this] {
             EXPECT_EQ(only(EnemyType).getModelName(), "fire_boss.x");
             EXPECT_TRUE(active(IncinerateType).empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        start(c.stage + playersOnly());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (*c.warning == '\0') {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_THAT(err, ::testing::StartsWith(c.warning));
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        c.check();
        world->teardown();
        world.reset();
    }
}

// The longest line a stage may hold is read; one more character and it is not.
TEST_F(StageLoaderTest, ALineOf255CharactersIsReadAndOneOf256IsNot) {
    for (const std::size_t length : {std::size_t(255), std::size_t(256)}) {
        SCOPED_TRACE(length);
        std::string line = "Health 7 0 0 ";
        line += std::string(length - line.size(), '9');
        ::testing::internal::CaptureStderr();
        start("[Pickups]\n" + line + "\n\n" + playersOnly());
        const std::string err = ::testing::internal::GetCapturedStderr();
        const bool read = length == 255;
        EXPECT_EQ(active(HealthPickupType).size(), read ? 1u : 0u);
        EXPECT_EQ(err.find("longer than 255") == std::string::npos, read) << err;
        world->teardown();
        world.reset();
    }
}

TEST_F(StageLoaderTest, FirstStageWithoutPlayersStartsThemAtTheOrigin) {
    ::testing::internal::CaptureStderr();
    start("[Environment]\nMine 1 2 0\n\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, ::testing::HasSubstr("World/stage1.map: no [Players] section"));
    ASSERT_NE(world->player1(), nullptr);
    ASSERT_NE(world->player2(), nullptr);
    EXPECT_EQ(p1().getPosition(), Vector3::ZERO);
    EXPECT_EQ(p2().getModelName(), "Player_Shipb.X");
    world->update(1.0f / 60.0f);
    EXPECT_FALSE(p1().isInactive());
}

TEST_F(StageLoaderTest, StageNamesOutsideTheWorldFolderAreRefused) {
    start(playersOnly());
    writeStage("../escape.map", "[Environment]\nMine 0 0 0\n\n");
    for (const char* name : {"../escape.map", "/etc/passwd", "sub/../../escape.map"}) {
        ::testing::internal::CaptureStderr();
        world->loadStage(name);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, ::testing::HasSubstr("refused")) << name;
        EXPECT_TRUE(active(HazardType).empty()) << name;
    }
}

TEST_F(StageLoaderTest, MissingFileClearsTheStageAndSaysSo) {
    start("[Environment]\nMine 0 0 0\n\n" + playersOnly());
    ::testing::internal::CaptureStderr();
    world->loadStage("nowhere.map");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr("World/nowhere.map: cannot open"));
    EXPECT_TRUE(active(HazardType).empty());
    EXPECT_FALSE(p1().isInactive());
}

TEST_F(StageLoaderTest, CarriageReturnsAreStrippedAndABlankLineEndsASection) {
    start("[Environment]\r\nMine 1 0 0\r\n   \r\n[Environment]\nRock 5 0 0\n\n" + playersOnly());
    const auto hazards = active(HazardType);
    ASSERT_EQ(hazards.size(), 2u) << "CR stripped; a line of blanks ends the section";
    EXPECT_EQ(hazards[0]->getModelName(), "mine.x");
}

TEST_F(StageLoaderTest, OverLongSeafloorLineMakesNoSeaFloor) {
    ::testing::internal::CaptureStderr();
    start("[Seafloor]\n" + std::string(300, 'x') + "\n" + playersOnly());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr("World/stage1.map:2: data line rejected: longer than 255"));
    EXPECT_EQ(world->seaFloor(), nullptr);
    EXPECT_NE(world->player1(), nullptr);
}

TEST_F(StageLoaderTest, TransitionWithoutFileCreatesNothing) {
    ::testing::internal::CaptureStderr();
    start("[Transitions]\n0 0 10 10 0\n\n" + playersOnly());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("missing field"));
    EXPECT_TRUE(active(TransitionType).empty());
}

TEST_F(StageLoaderTest, OddDropWordsAndShortIslandNamesAreBuiltAsWritten) {
    ::testing::internal::CaptureStderr();
    start(
        "[Enemies]\nBasicShipS 0 0 0 0 Gold 1\n\n[Islands]\nx 0 0 -1 -1 1 1 0\nab 9 0 8 -1 10 1 "
        "0\n\n" +
        playersOnly());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    auto& enemy = static_cast<Enemy&>(only(EnemyType));
    EXPECT_EQ(enemy.getDropType(), "Gold");
    EXPECT_TRUE(enemy.getRandomDrop());

    const auto islands = active(ObstacleType);
    const auto vegetation = active(SceneryType);
    ASSERT_EQ(islands.size(), 2u);
    ASSERT_EQ(vegetation.size(), 2u);
    EXPECT_EQ(islands[0]->getModelName(), "x");
    expectBox(*islands[0], -1, -1, 1, 1);
    EXPECT_EQ(vegetation[0]->getModelName(), "ErrorT.X") << "the left part of a too-short name";
    EXPECT_EQ(vegetation[1]->getModelName(), "T.X");
}

TEST_F(StageLoaderTest, AStageWithoutPlayersKeepsTheStartHeadingsButNotThePositions) {
    useScript("");
    start("[Players]\n10 20 1.25\n30 40 -2.5\n\n");
    writeStage("stage2.map", "[Environment]\nMine 1 2 0\n\n");
    world->loadStage("stage2.map");
    EXPECT_EQ(world->startPosition(1), Vector3::ZERO);
    EXPECT_EQ(world->startPosition(2), Vector3::ZERO);
    EXPECT_FLOAT_EQ(world->startHeading(1), 1.25f);
    EXPECT_FLOAT_EQ(world->startHeading(2), -2.5f);

    p1().deactivate();
    p2().deactivate();
    frame();
    for (auto [player, heading] : {std::pair{&p1(), 1.25f}, std::pair{&p2(), -2.5f}}) {
        EXPECT_FALSE(player->isInactive());
        EXPECT_EQ(player->getPosition(), Vector3::ZERO);
        // One frame of sailing since: renormalised, the orientation may differ
        // from the start heading's by the rounding.
        const Quaternion facing = player->getOrientation();
        const Quaternion start(Vector3::UNIT_Y, heading);
        EXPECT_NEAR(facing.dot(start), 1.0f, 1e-6f);
    }
}

TEST_F(StageLoaderTest, LineEndsAtTheEndOfTheFile) {
    const struct {
        const char* name;
        std::string stage;
        std::size_t hazards;
        bool playersRead;
    } cases[] = {
        {"section ends at the end of the file", playersOnly() + "[Environment]\nMine 1 2 0\n", 1,
         true},
        {"last data line without a line feed",
         playersOnly() + "[Environment]\nMine 1 2 0\nRock 3 4 0", 2, true},
        {"header on the unterminated last line", "[Environment]\nMine 1 2 0\n\n[Players]", 1,
         false},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        start(c.stage);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(active(HazardType).size(), c.hazards) << c.name;
        EXPECT_EQ(err.find("no [Players] section") == std::string::npos, c.playersRead)
            << c.name << ": " << err;
        world->teardown();
        world.reset();
    }
}

TEST_F(StageLoaderTest, ALaterPlayersSectionMovesThePlayersButKeepsTheirState) {
    start(playersOnly());
    p1().setHealth(123);
    p2().setStamina(12);
    Weapon* gun = p1().mount(0)->getWeapon();
    gun->setAmmo(7);
    p1().setVelocity({5, 0, 5});
    writeStage("stage2.map", "[Offset]\n1 2\n\n[Players]\n10 20 0\n30 40 0\n\n");
    world->loadStage("stage2.map");
    EXPECT_EQ(p1().getPosition(), (Vector3{11, 0, 22}));
    EXPECT_EQ(p2().getPosition(), (Vector3{31, 0, 42}));
    EXPECT_EQ(p1().getVelocity(), Vector3::ZERO);
    EXPECT_FLOAT_EQ(p1().getHealth(), 123);
    EXPECT_FLOAT_EQ(p2().getStamina(), 12);
    EXPECT_EQ(p1().mount(0)->getWeapon(), gun);
    EXPECT_EQ(gun->getAmmo(), 7);
}

TEST_F(StageLoaderTest, RandomCrateIsHealthStaminaOrAmmoByTheNextRandomDraw) {
    start(playersOnly());
    writeStage("stage2.map", "[Pickups]\nRandom 0 0 0\n\n");
    constexpr int byDraw[] = {HealthPickupType, StaminaPickupType, AmmoPickupType};
    std::set<int> seen;
    for (unsigned seed = 1; seen.size() < 3 && seed < 100; ++seed) {
        const int draw = GameRandom(seed).next() % 3;
        world->random().reseed(seed);
        world->loadStage("stage2.map");
        std::vector<StaticEntity*> crates;
        for (int code : byDraw) {
            for (StaticEntity* e : active(code)) {
                crates.push_back(e);
            }
        }
        ASSERT_EQ(crates.size(), 1u) << "seed " << seed;
        EXPECT_EQ(crates[0]->getType(), byDraw[draw]) << "seed " << seed;
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(StageLoaderTest, OnlyTheFourCrateNamesDropACrateWhenTheShipSinks) {
    useScript("");
    const struct {
        const char* drop;
        int crate;
    } cases[] = {{"Gold", 0}, {"health", 0}, {"Health", HealthPickupType}};
    for (const auto& c : cases) {
        start(std::string("[Enemies]\nBasicShipS 0 0 0 0 ") + c.drop + " 0\n\n" +
              playersOnly(500, 500, 600, 500));
        only(EnemyType);
        static_cast<Enemy&>(*world->pool(PoolKind::Enemies).at(0)).setHealth(0);
        for (int i = 0; i < 240 && !active(EnemyType).empty(); ++i) {
            frame();
        }
        EXPECT_TRUE(active(EnemyType).empty()) << c.drop << ": still sinking";
        std::size_t crates = 0;
        for (const auto& [id, e] : world->activeEntities()) {
            crates += isPickupType(e->getType()) ? 1 : 0;
        }
        EXPECT_EQ(crates, c.crate == 0 ? 0u : 1u) << c.drop;
        if (c.crate != 0) {
            EXPECT_EQ(active(c.crate).size(), 1u) << c.drop;
        }
        world->teardown();
        world.reset();
    }
}

TEST_F(StageLoaderTest, StageNamesFindTheirFileInAnyCaseWithEitherSlash) {
    start(playersOnly());
    writeStage("stage2.map", "[Environment]\nMine 2 0 0\n\n");
    std::filesystem::create_directories("World/Sub");
    writeStage("Sub/Stage3.map", "[Environment]\nMine 3 0 0\n\n");
    const struct {
        const char* name;
        float mineX;  // of the one hazard built
    } cases[] = {
        {"stage2.map", 2},      {"STAGE2.MAP", 2},      {"Stage2.Map", 2},
        {"sub\\stage3.map", 3}, {"SUB//STAGE3.map", 3}, {"./Sub/stage3.MAP", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        world->loadStage(c.name);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_FLOAT_EQ(only(HazardType).getPosition().x, c.mineX);
    }
}

TEST_F(StageLoaderTest, WhatIsNoStageFileIsRefusedWithOneLineAndNothingHangs) {
    namespace fs = std::filesystem;
    start("[Environment]\nMine 0 0 0\n\n" + playersOnly());
    fs::create_directory("World/folder.map");
    ASSERT_EQ(mkfifo("World/pipe.map", 0600), 0);
    fs::create_symlink("/dev/zero", "World/zero.map");
    std::ofstream("World/huge.map").close();
    fs::resize_file("World/huge.map", maxStageFileBytes + 1);

    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"folder.map", "World/folder.map: is a folder, not a file"},
        {"pipe.map", "World/pipe.map: is not a regular file"},
        {"zero.map", "World/zero.map: is not a regular file"},
        {"huge.map", "World/huge.map: is 4194305 bytes, more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        world->loadStage(c.name);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, ::testing::HasSubstr(c.fault));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(active(HazardType).empty()) << "the stage is cleared";
        EXPECT_FALSE(p1().isInactive());
        EXPECT_FALSE(p2().isInactive());
    }
}

TEST_F(StageLoaderTest, AFirstStageThatNeverEndsALineIsSkippedToItsEnd) {
    ::testing::internal::CaptureStderr();
    start(std::string(3 << 20, 'x'));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "World/stage1.map: no [Players] section; the players start at the origin\n");
    EXPECT_EQ(p1().getPosition(), Vector3::ZERO);
}

TEST_F(StageLoaderTest, ATransitionNamingNoStageFileIsRefusedWhenRead) {
    std::filesystem::create_directory("World/sub");
    const struct {
        const char* next;
        const char* fault;  // null: kept, the file may yet come
    } cases[] = {
        {".", "stage \".\" is not a file"},
        {"sub", "stage \"sub\" is not a file"},
        {"../stage1.map", "stage \"../stage1.map\" leaves World/"},
        {"later.map", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        ::testing::internal::CaptureStderr();
        start(std::string("[Transitions]\n500 500 600 600 0 ") + c.next + "\n\n" + playersOnly());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.fault != nullptr) {
            EXPECT_THAT(err, ::testing::HasSubstr(
                                 std::string("World/stage1.map:2: [Transitions] line rejected: ") +
                                 c.fault));
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_TRUE(active(TransitionType).empty());
        } else {
            EXPECT_EQ(err, "");
            EXPECT_EQ(active(TransitionType).size(), 1u);
        }
        world->teardown();
        world.reset();
    }
}
