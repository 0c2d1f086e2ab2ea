#include "math/vector3.h"

#include <cmath>

float angleBetween(const Vector3& a, const Vector3& b) {
    const float angle = std::acos(dot(a, b) / (a.length() * b.length()));
    return std::isnan(angle) ? 0.0f : angle;
}
