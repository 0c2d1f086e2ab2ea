#include <gtest/gtest.h>

#include "quarter_turn_projection.h"
#include "render/view_volume.h"

namespace {

ViewVolume quarterTurnView() {
    Matrix4 view;
    view.setIdentity();
    return ViewVolume(view, quarterTurnProjection());
}

Matrix4 placed(float x, float y, float z, float scaleX = 1, float scaleY = 1, float scaleZ = 1) {
    Matrix4 world;
    world.setIdentity();
    world[0] = scaleX;
    world[5] = scaleY;
    world[10] = scaleZ;
    world[12] = x;
    world[13] = y;
    world[14] = z;
    return world;
}

TEST(ViewVolume, ExcludesASpherePlacedByItsWorldOnlyWhenWhollyOutside) {
    const BoundingSphere unit{{0, 0, 0}, 1.0f};
    // The right edge's plane is x = z: a centre at x = 12, z = 10 lies 1.41
    // beyond it, one at x = 10.9 lies 0.64 beyond.
    const struct {
        const char* where;
        Matrix4 world;
        bool excluded;
    } cases[] = {
        {"in the middle", placed(0, 0, 10), false},
        {"beyond the right edge", placed(12, 0, 10), true},
        {"grown three times, reaching back across the right edge", placed(12, 0, 10, 3, 3, 3),
         false},
        {"grown along one axis only, which the radius follows", placed(12, 0, 10, 1, 3, 1), false},
        {"straddling the right edge", placed(10.9f, 0, 10), false},
        {"shrunk to half, wholly beyond the right edge", placed(10.9f, 0, 10, 0.5f, 0.5f, 0.5f),
         true},
        {"between the eye and the near plane", placed(0, 0, 0.5f, 0.4f, 0.4f, 0.4f), true},
        {"across the near plane", placed(0, 0, 0.5f, 0.6f, 0.6f, 0.6f), false},
        {"behind the eye", placed(0, 0, -5), true},
        {"beyond the far plane", placed(0, 0, 102), true},
    };
    const ViewVolume volume = quarterTurnView();
    for (const auto& c : cases) {
        EXPECT_EQ(volume.excludes(placedSphere(unit, c.world)), c.excluded) << c.where;
    }
}

}  // namespace
