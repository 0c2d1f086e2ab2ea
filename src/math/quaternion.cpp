#include "math/quaternion.h"

#include <cmath>

#include "math/matrix4.h"

void Quaternion::setAxisAngle(const Vector3& axis, float angle) {
    Vector3 unit = axis;
    unit.normalise();
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    x = unit.x * s;
    y = unit.y * s;
    z = unit.z * s;
    w = std::cos(half);
}

void Quaternion::toAxisAngle(Vector3& axis, float& angle) const {
    float s = std::sqrt(1.0f - w * w);
    if (std::fabs(s) < 0.0005f) {
        s = 1.0f;
    }
    axis = {x / s, y / s, z / s};
    angle = 2.0f * std::acos(w);
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

Vector3 Quaternion::rotate(const Vector3& v) const {
    const Quaternion r = (*this * Quaternion(v.x, v.y, v.z, 1.0f)) * conjugate();
    return {r.x, r.y, r.z};
}

float Quaternion::length() const {
    return std::sqrt(dot(*this));
}

void Quaternion::normalise() {
    const float l = length();
    if (l > 0.0f) {
        *this /= l;
    }
}

Quaternion Quaternion::inverse() const {
    return conjugate() / dot(*this);
}

Quaternion Quaternion::slerp(const Quaternion& to, float t) const {
    Quaternion b = to;
    float c = dot(b);
    if (c < 0.0f) {
        c = -c;
        b = -b;
    }
    float s0 = 1.0f - t;
    float s1 = t;
    if (1.0f - c > 4.64e-6f) {
        const float theta = std::acos(c);
        const float sinTheta = std::sin(theta);
        s0 = std::sin((1.0f - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    }
    return *this * s0 + b * s1;
}

Quaternion Quaternion::fromMatrix(const Matrix4& m) {
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        const float qw = s * 0.5f;
        s = 0.5f / s;
        return {(m[6] - m[9]) * s, (m[8] - m[2]) * s, (m[1] - m[4]) * s, qw};
    }
    int i = 0;
    if (m[0] < m[5]) {
        i = 1;
    }
    if (m[5 * i] < m[10]) {
        i = 2;
    }
    static constexpr int next[3] = {1, 2, 0};
    const int j = next[i];
    const int k = next[j];
    float s = std::sqrt(m[5 * i] - (m[5 * j] + m[5 * k]) + 1.0f);
    float q[3];
    q[i] = s * 0.5f;
    if (s != 0.0f) {
        s = 0.5f / s;
    }
    q[j] = (m[i + 4 * j] + m[j + 4 * i]) * s;
    q[k] = (m[i + 4 * k] + m[k + 4 * i]) * s;
    return {q[0], q[1], q[2], (m[k + 4 * j] - m[j + 4 * k]) * s};
}
