#include "math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Vector3, ComponentWiseArithmetic) {
    Vector3 a{1, 2, 3};
    const Vector3 b{4, -5, 6};
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    a += b;
    EXPECT_EQ(a, Vector3(5, -3, 9));
    a -= b;
    a *= -1.0f;
    EXPECT_EQ(a, Vector3(-1, -2, -3));
}

TEST(Vector3, DotCrossLengthNormalise) {
    EXPECT_FLOAT_EQ(dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(cross(Vector3::UNIT_X, Vector3::UNIT_Y), Vector3::UNIT_Z);
    EXPECT_EQ(cross(Vector3::UNIT_Y, Vector3::UNIT_X), Vector3(0, 0, -1));
    Vector3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    v.normalise();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Vector3, AngleBetweenAbsorbsInvalidCasesIntoZero) {
    struct Case {
        Vector3 a, b;
        float expected;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 1.5707964f},
        {{1, 0, 0}, {-1, 0, 0}, 3.1415927f},
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, 0.0f},  // cosine may round past 1
        {{0.7f, 0.7f, 0.1f}, {0.7f, 0.7f, 0.1f}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{0, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const float angle = angleBetween(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.expected, 5e-4f) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
}
