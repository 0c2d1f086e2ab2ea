#include "render/camera.h"

#include <cmath>

void Camera::follow(const Vector3& player1, const Vector3& player2) {
    const Vector3 mid = (player1 + player2) * 0.5f;
    const float d = (player2 - player1).length();
    const float h = d >= minimumHeight_ ? d : minimumHeight_;
    position_ = {mid.x + followXOffset_, mid.y + h, mid.z + 0.0f};

    const Vector3 u = orientation_.up() * d * 0.7f;
    const Vector3 p = mid + u;
    const Vector3 q = mid - u;
    if (angleBetween(p - position_, q - position_) > 0.7853982f) {
        const float sinEighth = std::sin(0.39269909f);
        position_.y += d * 0.7f / sinEighth - (p - position_).length();
    }
    const float pitch = angleBetween({-1.0f, 0.0f, 0.0f}, mid - position_);
    orientation_ = Quaternion(Vector3::UNIT_Y, 1.5707964f) * Quaternion(Vector3::UNIT_X, -pitch);
    position_.z = -position_.z;
    velocity_ = Vector3::ZERO;
}

void Camera::update(float dt) {
    if (mode_ == FreeFlight) {
        position_ += velocity_ * dt;
        velocity_ *= 0.9f;
    } else if (mode_ == FixedAtTarget) {
        position_ = target_;
    }
    view_.setRotation(orientation_.conjugate());
    view_.translate(-position_.x, -position_.y, -position_.z);
}

void Camera::init(float x, float y, float z, float pitch, float yaw, float roll, int mode) {
    position_ = {x, y, z};
    mode_ = mode;
    rotate(pitch, yaw, roll, 1.0f);
}

void Camera::rotate(float pitch, float yaw, float roll, float scale) {
    if (pitch == 0.0f && yaw == 0.0f && roll == 0.0f) {
        return;
    }
    const Quaternion qp(orientation_.rotate(Vector3::UNIT_X), pitch * scale);
    const Quaternion qy(fixedUp_ ? Vector3::UNIT_Y : orientation_.rotate(Vector3::UNIT_Y),
                        yaw * scale);
    const Quaternion qr(orientation_.rotate(Vector3::UNIT_Z), roll * scale);
    orientation_ = (qy * qp * qr) * orientation_;
}

void Camera::move(int direction, float amount) {
    switch (direction) {
        case Forward:
            velocity_ += orientation_.forward() * amount;
            break;
        case Left:
            velocity_ += orientation_.right() * -amount;
            break;
        case Up:
            velocity_ += (fixedUp_ ? upAxis_ : orientation_.up()) * amount;
            break;
        default:
            break;
    }
}
