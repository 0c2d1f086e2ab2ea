#pragma once

#include "math/matrix4.h"

// The eye at the origin looks down +z with a quarter turn of view across a
// square, so what is seen has |x| <= z and |y| <= z, from z = 1 to 100.
inline Matrix4 quarterTurnProjection() {
    Matrix4 projection;
    projection.setZero();
    const float nearZ = 1.0f;
    const float farZ = 100.0f;
    projection[0] = 1.0f;
    projection[5] = 1.0f;
    projection[10] = farZ / (farZ - nearZ);
    projection[11] = 1.0f;
    projection[14] = -nearZ * farZ / (farZ - nearZ);
    return projection;
}
