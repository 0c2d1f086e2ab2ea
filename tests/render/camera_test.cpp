#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"

namespace {

Camera followCamera() {
    Camera camera;
    camera.setFollowDistances(250.0f, 300.0f);
    return camera;
}

float pitchOf(Camera& camera) {
    // The eye looks along forward; its downward tilt is the pitch.
    const Vector3 f = camera.getOrientation().forward();
    return std::asin(-f.y);
}

}  // namespace

struct FollowCase {
    Vector3 p1;
    Vector3 p2;
    Vector3 position;
    float pitch;
};

class CameraFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(CameraFollowTest, PlacesEyeAboveMidpointLookingDownAlongMinusX) {
    const FollowCase& c = GetParam();
    Camera camera = followCamera();
    camera.follow(c.p1, c.p2);
    EXPECT_NEAR(camera.getPosition().x, c.position.x, 1e-3);
    EXPECT_NEAR(camera.getPosition().y, c.position.y, 1e-3);
    EXPECT_NEAR(camera.getPosition().z, c.position.z, 1e-3);
    EXPECT_NEAR(pitchOf(camera), c.pitch, 1e-3);
    const Vector3 f = camera.getOrientation().forward();
    EXPECT_LT(f.x, 0.0f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5);
    EXPECT_EQ(camera.getVelocity(), Vector3::ZERO);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFollowTest,
    ::testing::Values(
        // Same point: minimum height, no raise.
        FollowCase{
            {0, 0, 0}, {0, 0, 0}, {250, 300, 0}, std::acos(250.0f / std::hypot(250.0f, 300.0f))},
        // 1000 apart: height is the distance; the span fits, no raise.
        FollowCase{{0, 0, 0}, {1000, 0, 0}, {750, 1000, 0}, 1.326f},
        // z is stored mirrored.
        FollowCase{{0, 0, 50},
                   {0, 0, 150},
                   {250, 300, -100},
                   std::acos(250.0f / std::hypot(250.0f, 300.0f))}));

TEST(CameraFollow, RaisesTheEyeWhenThePlayersSpanMoreThanAQuarterTurn) {
    Camera camera = followCamera();
    // The first call tilts the camera; the second measures the span with the
    // tilted up axis, which no longer fits into a quarter turn.
    camera.follow({0, 0, 0}, {0, 0, 400});
    EXPECT_FLOAT_EQ(camera.getPosition().y, 400.0f);
    const Vector3 u = camera.getOrientation().up() * 400.0f * 0.7f;
    camera.follow({0, 0, 0}, {0, 0, 400});

    const Vector3 eye{250, 400, 200};
    const Vector3 p = Vector3{0, 0, 200} + u;
    const float expected = 400.0f + 280.0f / std::sin(0.39269909f) - (p - eye).length();
    EXPECT_NEAR(camera.getPosition().y, expected, 1e-2);
    EXPECT_GT(camera.getPosition().y, 550.0f);
    EXPECT_NEAR(camera.getPosition().z, -200.0f, 1e-3);
}

TEST(CameraUpdate, FreeFlightMovesAndDampsVelocity) {
    Camera camera;
    camera.setVelocity({10, 0, 0});
    camera.update(1.0f);
    EXPECT_FLOAT_EQ(camera.getPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(camera.getVelocity().x, 9.0f);
}

TEST(CameraUpdate, ViewTranslatesByTheNegatedPositionForIdentityOrientation) {
    Camera camera;
    camera.init(3, 4, 5, 0, 0, 0, Camera::FreeFlight);
    camera.update(1.0f);
    EXPECT_FLOAT_EQ(camera.getView()[12], -3.0f);
    EXPECT_FLOAT_EQ(camera.getView()[13], -4.0f);
    EXPECT_FLOAT_EQ(camera.getView()[14], -5.0f);
    EXPECT_FLOAT_EQ(camera.getView()[0], 1.0f);
}

TEST(CameraUpdate, FixedModeSitsAtTheTarget) {
    Camera camera;
    camera.init(0, 0, 0, 0, 0, 0, Camera::FixedAtTarget);
    camera.setTarget({7, 8, 9});
    camera.setVelocity({1, 1, 1});
    camera.update(1.0f);
    EXPECT_EQ(camera.getPosition(), (Vector3{7, 8, 9}));
}

TEST(CameraRotate, ZeroAnglesLeaveOrientationAndYawTurnsAboutWorldUp) {
    Camera camera;
    camera.rotate(0, 0, 0, 5.0f);
    EXPECT_EQ(camera.getOrientation(), Quaternion::IDENTITY);

    camera.rotate(0, 1.5707964f, 0, 1.0f);
    const Vector3 f = camera.getOrientation().forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-5);
    EXPECT_NEAR(f.z, 0.0f, 1e-5);
}

TEST(CameraMove, AddsUnitDirectionsAndIgnoresUnknownOnes) {
    Camera camera;
    camera.move(Camera::Forward, 2.0f);
    EXPECT_EQ(camera.getVelocity(), (Vector3{0, 0, -2}));
    camera.move(Camera::Left, 1.0f);
    EXPECT_EQ(camera.getVelocity(), (Vector3{-1, 0, -2}));
    camera.move(Camera::Up, 3.0f);
    EXPECT_EQ(camera.getVelocity(), (Vector3{-1, 3, -2}));
    camera.move(7, 100.0f);
    EXPECT_EQ(camera.getVelocity(), (Vector3{-1, 3, -2}));
}
