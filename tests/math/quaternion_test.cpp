#include "math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix4.h"

namespace {

constexpr float pi = 3.14159265f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void expectSameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    const float sign = a.dot(b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance);
    EXPECT_NEAR(a.y, sign * b.y, tolerance);
    EXPECT_NEAR(a.z, sign * b.z, tolerance);
    EXPECT_NEAR(a.w, sign * b.w, tolerance);
}

}  // namespace

TEST(Quaternion, IdentityAxes) {
    const Quaternion q = Quaternion::IDENTITY;
    EXPECT_EQ(q.forward(), Vector3(0, 0, -1));
    EXPECT_EQ(q.up(), Vector3(0, 1, 0));
    EXPECT_EQ(q.right(), Vector3(1, 0, 0));
}

TEST(Quaternion, RightHandedRotationsOfVectors) {
    struct Case {
        Vector3 axis;
        float angle;
        Vector3 in, out;
    } cases[] = {
        {Vector3::UNIT_Y,
         pi / 2,
         {0, 0, -1},
         {-1, 0, 0}},  // a quarter turn left turns forward to -X
        {Vector3::UNIT_Y, pi / 2, {0, 0, 1}, {1, 0, 0}},
        {Vector3::UNIT_X, pi / 2, {0, 1, 0}, {0, 0, 1}},
        {Vector3::UNIT_Z, pi / 2, {1, 0, 0}, {0, 1, 0}},
        {{0, 5, 0}, pi, {1, 0, 0}, {-1, 0, 0}},  // the axis is normalised first
    };
    for (const Case& c : cases) {
        const Quaternion q(c.axis, c.angle);
        expectNear(q.rotate(c.in), c.out);
    }
}

TEST(Quaternion, AxesAgreeWithRotate) {
    const Quaternion q = Quaternion(Vector3(1, 2, 3), 0.7f) * Quaternion(Vector3::UNIT_Y, -1.1f);
    expectNear(q.forward(), q.rotate({0, 0, -1}));
    expectNear(q.up(), q.rotate({0, 1, 0}));
    expectNear(q.right(), q.rotate({1, 0, 0}));
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion yaw(Vector3::UNIT_Y, pi / 2);
    const Quaternion pitch(Vector3::UNIT_X, pi / 2);
    const Vector3 v{0, 0, -1};
    expectNear((yaw * pitch).rotate(v), yaw.rotate(pitch.rotate(v)));
    Quaternion q = pitch;
    q.preMultiply(yaw);
    expectSameRotation(q, yaw * pitch);
    Quaternion r = pitch;
    r.rotateAxisAngle(Vector3::UNIT_Y, pi / 2);
    expectSameRotation(r, yaw * pitch);
}

TEST(Quaternion, ToAxisAngle) {
    Vector3 axis;
    float angle = -1;
    Quaternion::IDENTITY.toAxisAngle(axis, angle);
    EXPECT_EQ(axis, Vector3::ZERO);
    EXPECT_EQ(angle, 0.0f);

    Quaternion(Vector3::UNIT_Y, 1.0f).toAxisAngle(axis, angle);
    expectNear(axis, Vector3::UNIT_Y);
    EXPECT_NEAR(angle, 1.0f, 1e-5f);

    // So small that s < 0.0005: s becomes 1 and the axis is the vector part itself.
    const Quaternion tiny(0.0001f, 0.0002f, 0.0f, 0.99999997f);
    tiny.toAxisAngle(axis, angle);
    EXPECT_EQ(axis, Vector3(0.0001f, 0.0002f, 0.0f));
}

TEST(Quaternion, FromMatrixRoundTripsEveryBranch) {
    const Quaternion cases[] = {
        Quaternion::IDENTITY,
        Quaternion(Vector3::UNIT_X, pi),  // trace -1: the largest-diagonal branch
        Quaternion(Vector3::UNIT_Y, pi),
        Quaternion(Vector3::UNIT_Z, pi),
        Quaternion(Vector3(1, 1, 0), 2.5f),
        Quaternion(Vector3(0, 1, 1), 3.0f),
        Quaternion(Vector3(1, -2, 3), 0.4f),
        Quaternion(Vector3(-1, 0.5f, 0.2f), -2.9f),
    };
    for (const Quaternion& q : cases) {
        Matrix4 m;
        m.setRotation(q);
        expectSameRotation(Quaternion::fromMatrix(m), q, 1e-5f);
        expectSameRotation(m.toQuaternion(), q, 1e-5f);
    }
}

TEST(Quaternion, SlerpEndsMidpointAndShortestPath) {
    const Quaternion a = Quaternion::IDENTITY;
    const Quaternion b(Vector3::UNIT_Y, pi / 2);
    expectSameRotation(a.slerp(b, 0), a);
    expectSameRotation(a.slerp(b, 1), b);
    expectSameRotation(a.slerp(b, 0.5f), Quaternion(Vector3::UNIT_Y, pi / 4));
    // -b is the same rotation: slerp must take the short way and land on b.
    expectSameRotation(a.slerp(-b, 0.5f), Quaternion(Vector3::UNIT_Y, pi / 4));
    // Nearly equal ends fall back to linear blending without dividing by ~0.
    const Quaternion c(Vector3::UNIT_Y, 1e-4f);
    const Quaternion mid = a.slerp(c, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    EXPECT_NEAR(mid.y, c.y * 0.5f, 1e-7f);
}

TEST(Quaternion, ComponentWiseAndAlgebra) {
    const Quaternion a(1, 2, 3, 4);
    EXPECT_EQ(-a, Quaternion(-1, -2, -3, -4));
    EXPECT_EQ(a + a, a * 2.0f);
    EXPECT_EQ(a - a, Quaternion(0, 0, 0, 0));
    EXPECT_EQ(a / 2.0f, Quaternion(0.5f, 1, 1.5f, 2));
    EXPECT_FLOAT_EQ(a.length(), std::sqrt(30.0f));
    const Quaternion product = a * a.inverse();
    expectSameRotation(product, Quaternion::IDENTITY);
    Quaternion n = a;
    n.normalise();
    EXPECT_NEAR(n.length(), 1.0f, 1e-6f);
    Quaternion zero(0, 0, 0, 0);
    zero.normalise();
    EXPECT_EQ(zero, Quaternion(0, 0, 0, 0));
}
