#include "math/matrix4.h"

#include <gtest/gtest.h>

namespace {

constexpr float pi = 3.14159265f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

Matrix4 identity() {
    Matrix4 m;
    m.setIdentity();
    return m;
}

}  // namespace

TEST(Matrix4, RotationMatchesQuaternionAndClearsTranslation) {
    const Quaternion q(Vector3(1, 2, -1), 0.8f);
    Matrix4 m;
    m.fill(7.0f);
    m.setRotation(q);
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_EQ(m[13], 0.0f);
    EXPECT_EQ(m[14], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
    for (const Vector3& v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(3, -2, 5)}) {
        expectNear(m.transformPoint(v), q.rotate(v));
    }
}

TEST(Matrix4, TranslateAppliesBeforeTheRotation) {
    const Quaternion q(Vector3::UNIT_Y, pi / 2);
    Matrix4 m;
    m.setRotation(q);
    m.translate(1, 2, 3);
    expectNear({m[12], m[13], m[14]}, q.rotate({1, 2, 3}));
    expectNear(m.transformPoint(Vector3::ZERO), q.rotate({1, 2, 3}));
}

TEST(Matrix4, CompositionAppliesRightOperandFirst) {
    const Matrix4 t = Matrix4::translation(10, 0, 0);
    const Matrix4 r = Matrix4::rotationZ(pi / 2);
    const Vector3 p{1, 0, 0};
    expectNear((t * r).transformPoint(p), {10, 1, 0});
    expectNear((r * t).transformPoint(p), {0, 11, 0});
    Matrix4 m = t;
    m.rotateZ(pi / 2);
    expectNear(m, t * r);
    m = t;
    m.scale(2, 3, 4);
    expectNear(m.transformPoint({1, 1, 1}), {12, 3, 4});
}

TEST(Matrix4, AxisRotationsAreRightHanded) {
    struct Case {
        Matrix4 m;
        Vector3 in, out;
    } cases[] = {
        {Matrix4::rotationX(pi / 2), {0, 1, 0}, {0, 0, 1}},
        {Matrix4::rotationY(pi / 2), {0, 0, 1}, {1, 0, 0}},
        {Matrix4::rotationZ(pi / 2), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        expectNear(c.m.transformVector(c.in), c.out);
    }
    Matrix4 axis = identity();
    axis.rotateAxis(Vector3::UNIT_Y, pi / 2);
    expectNear(axis, Matrix4::rotationY(pi / 2));
    Matrix4 diagonal = identity();
    const Vector3 unit = Vector3(1, 1, 1) * (1.0f / std::sqrt(3.0f));
    diagonal.rotateAxis(unit, 2 * pi / 3);  // a third of a turn cycles the axes
    expectNear(diagonal.transformVector({1, 0, 0}), {0, 1, 0});
}

TEST(Matrix4, TransformVectorIgnoresTranslation) {
    Matrix4 m = Matrix4::translation(5, 6, 7);
    expectNear(m.transformVector({1, 2, 3}), {1, 2, 3});
    expectNear(m.transformPoint({1, 2, 3}), {6, 8, 10});
}

TEST(Matrix4, InverseTransposeDeterminant) {
    Matrix4 m;
    m.setRotation(Quaternion(Vector3(1, 2, 3), 1.2f));
    m.translate(4, -5, 6);
    m.scale(2, 2, 2);
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
    expectNear(m * m.inverse(), identity());
    expectNear(m.inverse() * m, identity());
    expectNear(m.transpose().transpose(), m);
    EXPECT_EQ(m.transpose()[1], m[4]);
    EXPECT_EQ(m.transpose()[12], m[3]);

    Matrix4 singular = Matrix4::scaling(1, 0, 1);
    EXPECT_EQ(singular.determinant(), 0.0f);
    EXPECT_EQ(singular.inverse(), singular);
}

TEST(Matrix4, LookAtMapsTheEyeToOriginAndTargetDownMinusZ) {
    const Vector3 eye{10, 5, 3};
    const Vector3 target{10, 5, -7};
    const Matrix4 v = Matrix4::lookAt(eye, target, Vector3::UNIT_Y);
    expectNear(v.transformPoint(eye), Vector3::ZERO);
    expectNear(v.transformPoint(target), {0, 0, -10});
    expectNear(v.transformPoint(eye + Vector3(0, 1, 0)), {0, 1, 0});
    expectNear(v.transformPoint(eye + Vector3(1, 0, 0)), {1, 0, 0});
}
