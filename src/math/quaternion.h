#pragma once

#include "math/vector3.h"

struct Matrix4;

// x, y, z, w with the scalar last. Orientations are unit quaternions; the
// forward direction of an orientation is its rotated -Z axis.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    Quaternion(const Vector3& axis, float angle) { setAxisAngle(axis, angle); }

    static const Quaternion IDENTITY;

    // The axis is normalised here; a zero axis is the caller's fault.
    void setAxisAngle(const Vector3& axis, float angle);
    void toAxisAngle(Vector3& axis, float& angle) const;

    // Hamilton product: a * b rotates by b first, then by a.
    Quaternion operator*(const Quaternion& b) const;
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    void preMultiply(const Quaternion& b) { *this = b * *this; }

    constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }
    Vector3 rotate(const Vector3& v) const;
    constexpr Vector3 right() const {
        return {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)};
    }
    constexpr Vector3 up() const {
        return {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)};
    }
    constexpr Vector3 forward() const {
        return {-2 * (x * z + y * w), -2 * (y * z - x * w), -(1 - 2 * (x * x + y * y))};
    }

    constexpr Quaternion operator-() const { return {-x, -y, -z, -w}; }
    constexpr Quaternion operator+(const Quaternion& b) const {
        return {x + b.x, y + b.y, z + b.z, w + b.w};
    }
    constexpr Quaternion operator-(const Quaternion& b) const {
        return {x - b.x, y - b.y, z - b.z, w - b.w};
    }
    constexpr Quaternion operator+(float s) const { return {x + s, y + s, z + s, w + s}; }
    constexpr Quaternion operator-(float s) const { return {x - s, y - s, z - s, w - s}; }
    constexpr Quaternion operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Quaternion operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    Quaternion& operator+=(const Quaternion& b) { return *this = *this + b; }
    Quaternion& operator-=(const Quaternion& b) { return *this = *this - b; }
    Quaternion& operator+=(float s) { return *this = *this + s; }
    Quaternion& operator-=(float s) { return *this = *this - s; }
    Quaternion& operator*=(float s) { return *this = *this * s; }
    Quaternion& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr float dot(const Quaternion& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    float length() const;
    // A zero quaternion is left as it is.
    void normalise();
    Quaternion inverse() const;
    Quaternion slerp(const Quaternion& b, float t) const;
    void rotateAxisAngle(const Vector3& axis, float angle) { preMultiply({axis, angle}); }

    // Rotation part only.
    static Quaternion fromMatrix(const Matrix4& m);
};

inline constexpr Quaternion Quaternion::IDENTITY{0.0f, 0.0f, 0.0f, 1.0f};
