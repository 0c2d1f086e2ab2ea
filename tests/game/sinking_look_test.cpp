// How a sinking ship is drawn: it heels over and goes down as it sinks, and
// once gone lies under the sea bed; afloat it is drawn exactly where it is.
#include <cmath>

#include "entities/ship.h"
#include "game/sinking_look.h"
#include "game/tuning.h"
#include "game/world_fixture.h"

namespace {

// Radians between the drawn ship's mast and the sky.
float heelOf(const DrawnPose& pose) {
    return angleBetween(Vector3::UNIT_Y, pose.orientation.up());
}

class SinkingLook : public WorldFixture {};

TEST_F(SinkingLook, AShipAfloatIsDrawnWhereItIs) {
    start(playersOnly());
    p1().setPosition({10, 0, 20});
    p1().setRudder(0.3f);
    p1().setOrientation(p1().bankedOrientation());
    const DrawnPose pose = drawnPoseOf(p1());
    EXPECT_EQ(pose.position, p1().getPosition());
    EXPECT_EQ(pose.orientation, p1().getOrientation());
}

// Every ship kind on its way down: the player's and the enemies' of two sizes.
TEST_F(SinkingLook, ASinkingShipHeelsOverAndGoesUnderTheSeaBedMastsAndAll) {
    start(playersOnly() +
          "[Enemies]\nBasicShipS 300 0 0 0 none 0\nBasicShipB 600 0 0 0 none 0\n\n");
    std::vector<Ship*> ships = {&p1()};
    for (const auto& [id, e] : world->activeEntities()) {
        if (e->getType() == EnemyType) {
            ships.push_back(static_cast<Ship*>(e));
        }
    }
    ASSERT_EQ(ships.size(), 3u);
    for (Ship* ship : ships) {
        SCOPED_TRACE(ship->getModelName());
        const Vector3 where = ship->getPosition();
        ship->setHealth(0.0f);
        float heel = 0.0f;
        float depth = where.y;
        int frames = 0;
        // Players wait below; enemies are gone once sunk.
        while (!ship->isInactive() && frames < 400) {
            ship->update(1.0f / 60.0f);
            const DrawnPose pose = drawnPoseOf(*ship);
            EXPECT_GE(heelOf(pose), heel);
            EXPECT_LE(pose.position.y, depth);
            EXPECT_FLOAT_EQ(pose.position.x, where.x);
            EXPECT_FLOAT_EQ(pose.position.z, where.z);
            EXPECT_LE(pose.position.y, ship->getPosition().y) << "drawn deeper than it is";
            heel = heelOf(pose);
            depth = pose.position.y;
            ++frames;
        }
        EXPECT_NEAR(frames, -tuning::sunkDepth / tuning::sinkSpeed * 60, 2);
        const DrawnPose gone = drawnPoseOf(*ship);
        EXPECT_GT(heelOf(gone), 1.3f) << "on its beam ends";
        // Lying on its side its masts reach no higher than its beam, about
        // its radius; the sea bed lies some 70 units down.
        EXPECT_LT(gone.position.y + ship->getBounds().radius, -80.0f);
    }
}

TEST_F(SinkingLook, TheHeelBeginsAtOnce) {
    start(playersOnly());
    p1().setHealth(0.0f);
    p1().update(1.0f / 60.0f);
    EXPECT_GT(heelOf(drawnPoseOf(p1())), 0.01f);
}

}  // namespace
