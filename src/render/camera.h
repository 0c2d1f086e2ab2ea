#pragma once

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"

// Turns a position and orientation into the view matrix. The follow mode keeps
// both players in view from above the +X side of their midpoint; positions are
// stored mirrored in z, which the render system undoes.
class Camera {
  public:
    enum Mode : int { FreeFlight = 0, FixedAtTarget = 1 };
    enum Direction : int { Forward = 0, Left = 1, Up = 2 };

    void setFollowDistances(float xOffset, float minimumHeight) {
        followXOffset_ = xOffset;
        minimumHeight_ = minimumHeight;
    }
    Quaternion& getOrientation() { return orientation_; }
    Matrix4& getView() { return view_; }
    const Vector3& getPosition() const { return position_; }
    const Vector3& getVelocity() const { return velocity_; }
    void setVelocity(const Vector3& v) { velocity_ = v; }
    void setTarget(const Vector3& t) { target_ = t; }

    void follow(const Vector3& player1, const Vector3& player2);
    void update(float dt);
    void init(float x, float y, float z, float pitch, float yaw, float roll, int mode);
    void rotate(float pitch, float yaw, float roll, float scale);
    void move(int direction, float amount);

  private:
    Vector3 position_;
    Vector3 velocity_;
    Quaternion orientation_;
    float followXOffset_ = 0.0f;
    float minimumHeight_ = 0.0f;
    int mode_ = FreeFlight;
    bool fixedUp_ = true;
    Vector3 upAxis_{0.0f, 1.0f, 0.0f};
    Vector3 target_;
    Matrix4 view_;
};
