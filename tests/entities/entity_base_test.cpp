#include <cmath>
#include <limits>
#include <numbers>

#include "entities/gate.h"
#include "entities/targeting.h"
#include "game/world_fixture.h"

namespace {

class Mover : public DynamicEntity {
  public:
    explicit Mover(GameWorld* world) : DynamicEntity(world) {}
    void collide(StaticEntity*) override {}
};

}  // namespace

using EntityBaseTest = WorldFixture;

TEST_F(EntityBaseTest, ResetEntityIsInactiveWithoutIdAtTheOrigin) {
    start(playersOnly());
    Gate& g = spawnAs<Gate>(GateType, "BasicGate");
    g.setPosition({1, 2, 3});
    g.setPersistent(true);
    g.setLinkedId(5);
    g.reset();
    EXPECT_TRUE(g.isInactive());
    EXPECT_FALSE(g.isPersistent());
    EXPECT_EQ(g.getId(), 0);
    EXPECT_EQ(g.getLinkedId(), 0);
    EXPECT_EQ(g.getPosition(), Vector3::ZERO);
    EXPECT_EQ(g.getOrientation(), Quaternion::IDENTITY);
    EXPECT_TRUE(g.getModelName().empty());
    EXPECT_EQ(g.getBounds().boxMin, Vector3::ZERO);
    EXPECT_EQ(g.getLockCount(), 1);
}

TEST_F(EntityBaseTest, SpeedLimitShortensTheVelocityBeforeTheMove) {
    start(playersOnly());
    Mover m(world.get());
    m.reset();
    m.setVelocity({30, 0, 40});
    m.update(0.5f);
    EXPECT_NEAR(m.getVelocity().x, 6, 1e-5);
    EXPECT_NEAR(m.getVelocity().z, 8, 1e-5);
    EXPECT_NEAR(m.getPosition().x, 3, 1e-5);
    EXPECT_NEAR(m.getPosition().z, 4, 1e-5);
}

TEST_F(EntityBaseTest, HealthIsClampedToZeroAndTheMaximum) {
    start(playersOnly());
    Mover m(world.get());
    m.setMaxHealth(500);
    const struct {
        float in;
        float out;
    } cases[] = {{-5, 0},
                 {600, 500},
                 {250, 250},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 500}};
    for (const auto& c : cases) {
        m.setHealth(c.in);
        EXPECT_FLOAT_EQ(m.getHealth(), c.out) << c.in;
    }
}

TEST(RotationBetween, TurnsOneDirectionIntoAnother) {
    const Quaternion half = rotationBetween({0, 0, -1}, {0, 0, 1});
    EXPECT_NEAR(std::fabs(half.y), 1.0f, 1e-6) << "the half turn about +Y";
    const Quaternion same = rotationBetween({1, 2, 3}, {1, 2, 3});
    EXPECT_NEAR(same.w, 1.0f, 1e-6);
    const Quaternion quarter = rotationBetween({0, 0, -1}, {-5, 0, 0});
    const Vector3 turned = quarter.rotate({0, 0, -1});
    EXPECT_NEAR(turned.x, -1.0f, 1e-5);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5);
    EXPECT_EQ(rotationBetween({0, 0, 0}, {1, 0, 0}), Quaternion::IDENTITY) << "kept finite";
}

struct TargetCase {
    const char* name;
    bool p1Inactive;
    float p1Health;
    bool p2Inactive;
    float p2Health;
    float d1;  // distance along x
    float d2;
    float range;
    int formAChoice;  // 0 none, 1 or 2
    int formBChoice;
};

class TargetSearchTest : public WorldFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetSearchTest, FindsTheNearestLivingPlayerInRange) {
    const TargetCase& c = GetParam();
    start(playersOnly(c.d1, 0, c.d2, 0));
    p1().setHealth(c.p1Health);
    p2().setHealth(c.p2Health);
    if (c.p1Inactive) {
        p1().deactivate();
    }
    if (c.p2Inactive) {
        p2().deactivate();
    }
    for (auto [form, expected] : {std::pair{TargetSearch::FormA, c.formAChoice},
                                  std::pair{TargetSearch::FormB, c.formBChoice}}) {
        int target = 0;
        findPlayerTarget(*world, form, Vector3::ZERO, c.range * c.range, target);
        const int want = expected == 0 ? 0 : (expected == 1 ? p1().getId() : p2().getId());
        EXPECT_EQ(target, want) << (form == TargetSearch::FormA ? "form A" : "form B");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSearchTest,
    ::testing::Values(TargetCase{"InactiveNearerPlayer1", true, 500, false, 500, 10, 20, 30, 2, 0},
                      TargetCase{"SunkPlayer1", false, 0, false, 500, 10, 20, 30, 2, 0},
                      TargetCase{"BothAliveTwoNearer", false, 500, false, 500, 20, 10, 30, 2, 2},
                      TargetCase{"BothAliveOneNearer", false, 500, false, 500, 10, 20, 30, 1, 1},
                      TargetCase{"OnlyTwoInRange", false, 500, false, 500, 40, 20, 30, 2, 2},
                      TargetCase{"NoneInRange", false, 500, false, 500, 40, 50, 30, 0, 0},
                      TargetCase{"ExactlyAtRange", false, 500, false, 500, 30, 30, 30, 0, 0},
                      TargetCase{"SunkNearerPlayer2", false, 500, false, 0, 20, 10, 30, 1, 1},
                      TargetCase{"InactiveNearerPlayer2", false, 500, true, 500, 20, 10, 30, 1, 1},
                      TargetCase{"SunkPlayer2OnlyInRange", false, 500, false, 0, 40, 10, 30, 0, 0},
                      TargetCase{"InactivePlayer2OnlyInRange", false, 500, true, 500, 40, 10, 30, 0,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });
