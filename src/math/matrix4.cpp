#include "math/matrix4.h"

#include <cmath>

void Matrix4::fill(float value) {
    for (float& e : m) {
        e = value;
    }
}

void Matrix4::setIdentity() {
    fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void Matrix4::setRotation(const Quaternion& q) {
    const float x2 = 2 * q.x, y2 = 2 * q.y, z2 = 2 * q.z;
    m[0] = 1 - (q.y * y2 + q.z * z2);
    m[1] = q.x * y2 + q.w * z2;
    m[2] = q.x * z2 - q.w * y2;
    m[3] = 0;
    m[4] = q.x * y2 - q.w * z2;
    m[5] = 1 - (q.x * x2 + q.z * z2);
    m[6] = q.y * z2 + q.w * x2;
    m[7] = 0;
    m[8] = q.x * z2 + q.w * y2;
    m[9] = q.y * z2 - q.w * x2;
    m[10] = 1 - (q.x * x2 + q.y * y2);
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

void Matrix4::translate(float x, float y, float z) {
    for (int r = 0; r < 3; ++r) {
        m[12 + r] += m[r] * x + m[4 + r] * y + m[8 + r] * z;
    }
}

Matrix4 Matrix4::translation(float x, float y, float z) {
    Matrix4 t;
    t.setIdentity();
    t[12] = x;
    t[13] = y;
    t[14] = z;
    return t;
}

Matrix4 Matrix4::scaling(float sx, float sy, float sz) {
    Matrix4 s;
    s[0] = sx;
    s[5] = sy;
    s[10] = sz;
    s[15] = 1;
    return s;
}

Matrix4 Matrix4::rotationX(float angle) {
    Matrix4 r;
    r.setIdentity();
    r[5] = r[10] = std::cos(angle);
    r[6] = std::sin(angle);
    r[9] = -r[6];
    return r;
}

Matrix4 Matrix4::rotationY(float angle) {
    Matrix4 r;
    r.setIdentity();
    r[0] = r[10] = std::cos(angle);
    r[8] = std::sin(angle);
    r[2] = -r[8];
    return r;
}

Matrix4 Matrix4::rotationZ(float angle) {
    Matrix4 r;
    r.setIdentity();
    r[0] = r[5] = std::cos(angle);
    r[1] = std::sin(angle);
    r[4] = -r[1];
    return r;
}

void Matrix4::rotateAxis(const Vector3& a, float angle) {
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix4 r;
    r.setIdentity();
    r[0] = t * a.x * a.x + c;
    r[1] = t * a.x * a.y + s * a.z;
    r[2] = t * a.x * a.z - s * a.y;
    r[4] = t * a.x * a.y - s * a.z;
    r[5] = t * a.y * a.y + c;
    r[6] = t * a.y * a.z + s * a.x;
    r[8] = t * a.x * a.z + s * a.y;
    r[9] = t * a.y * a.z - s * a.x;
    r[10] = t * a.z * a.z + c;
    *this *= r;
}

Matrix4 Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 f = target - eye;
    f.normalise();
    Vector3 r = cross(f, up);
    r.normalise();
    Vector3 u = cross(r, f);
    u.normalise();
    Matrix4 v;
    v.setIdentity();
    v[0] = r.x;
    v[4] = r.y;
    v[8] = r.z;
    v[1] = u.x;
    v[5] = u.y;
    v[9] = u.z;
    v[2] = -f.x;
    v[6] = -f.y;
    v[10] = -f.z;
    v[12] = -dot(eye, r);
    v[13] = -dot(eye, u);
    v[14] = dot(eye, f);
    return v;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += m[4 * k + r] * b[4 * c + k];
            }
            out[4 * c + r] = sum;
        }
        float t = m[12 + r];
        for (int k = 0; k < 3; ++k) {
            t += m[4 * k + r] * b[12 + k];
        }
        out[12 + r] = t;
    }
    out[15] = 1;
    return out;
}

Vector3 Matrix4::transformPoint(const Vector3& p) const {
    return transformVector(p) + Vector3(m[12], m[13], m[14]);
}

Vector3 Matrix4::transformVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::transpose() const {
    Matrix4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t[4 * r + c] = m[4 * c + r];
        }
    }
    return t;
}

namespace {

// Cofactors of a 4x4 matrix; the adjugate is their transpose.
void cofactors(const float* a, float* out) {
    out[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    out[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    out[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    out[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    out[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    out[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    out[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    out[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    out[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    out[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    out[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    out[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    out[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    out[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    out[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    out[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}

}  // namespace

float Matrix4::determinant() const {
    float c[16];
    cofactors(m, c);
    return m[0] * c[0] + m[1] * c[4] + m[2] * c[8] + m[3] * c[12];
}

Matrix4 Matrix4::inverse() const {
    float c[16];
    cofactors(m, c);
    const float det = m[0] * c[0] + m[1] * c[4] + m[2] * c[8] + m[3] * c[12];
    if (det == 0.0f) {
        return *this;
    }
    Matrix4 out;
    for (int i = 0; i < 16; ++i) {
        out[i] = c[i] / det;
    }
    return out;
}

bool Matrix4::eyeOfView(double eye[3]) const {
    // Minus the translation times the inverse of the 3x3, whose column j of
    // row i is cofactor (j, i) over the determinant.
    auto at = [this](int row, int column) { return double(m[4 * row + column]); };
    const double cofactors[3][3] = {
        {at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1), at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2),
         at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0)},
        {at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2), at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0),
         at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)},
        {at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1), at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2),
         at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)}};
    const double determinant =
        at(0, 0) * cofactors[0][0] + at(0, 1) * cofactors[0][1] + at(0, 2) * cofactors[0][2];
    if (std::fabs(determinant) < 1e-30) {
        return false;
    }
    for (int column = 0; column < 3; ++column) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            sum += at(3, k) * cofactors[column][k];
        }
        eye[column] = -sum / determinant;
    }
    return true;
}
