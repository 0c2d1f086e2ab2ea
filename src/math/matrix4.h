#pragma once

#include "math/quaternion.h"
#include "math/vector3.h"

// Sixteen floats in the device's memory order: m[0..2] is the image of X,
// m[4..6] of Y, m[8..10] of Z and m[12..14] the translation, so a matrix is
// handed to the device untransposed.
struct Matrix4 {
    float m[16] = {};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    void setZero() { fill(0.0f); }
    void fill(float value);
    void setIdentity();
    // Clears any translation.
    void setRotation(const Quaternion& q);
    // Composes a translation that applies before the existing transform.
    void translate(float x, float y, float z);
    Quaternion toQuaternion() const { return Quaternion::fromMatrix(*this); }

    static Matrix4 translation(float x, float y, float z);
    static Matrix4 scaling(float sx, float sy, float sz);
    static Matrix4 rotationX(float angle);
    static Matrix4 rotationY(float angle);
    static Matrix4 rotationZ(float angle);
    // Right-handed view looking from eye at target.
    static Matrix4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    // In place: this = this o S or this o R, so the new transform applies first.
    void scale(float x, float y, float z) { *this *= scaling(x, y, z); }
    void rotateX(float angle) { *this *= rotationX(angle); }
    void rotateY(float angle) { *this *= rotationY(angle); }
    void rotateZ(float angle) { *this *= rotationZ(angle); }
    void rotateAxis(const Vector3& unitAxis, float angle);

    // Affine composition a o b: b applies first.
    Matrix4 operator*(const Matrix4& b) const;
    Matrix4& operator*=(const Matrix4& b) { return *this = *this * b; }
    bool operator==(const Matrix4&) const = default;

    Vector3 transformPoint(const Vector3& p) const;
    Vector3 transformVector(const Vector3& v) const;

    Matrix4 transpose() const;
    float determinant() const;
    // Leaves the matrix unchanged when it is singular.
    Matrix4 inverse() const;
    // For a view matrix of row vectors: the point it takes to the origin, in
    // double precision for the far reaches of the world; false if it has none.
    bool eyeOfView(double eye[3]) const;
};
