#pragma once

#include <optional>

#include "math/vector3.h"

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// World points on the screen through a view and a projection as the device
// holds them (row vectors), for the overlays that mark things in the world.
class ScreenProjection {
  public:
    ScreenProjection(const float view[16], const float projection[16], float width, float height);

    // Pixels from the top-left corner, y down; empty for a point behind the eye.
    std::optional<ScreenPoint> project(const Vector3& point) const;
    // Which way the point lies from the screen's centre, as a unit vector in
    // pixels (y down); a point behind the eye lies the way the eye would turn to it.
    ScreenPoint bearing(const Vector3& point) const;
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    struct Clip {
        float x, y, w;
    };
    Clip clip(const Vector3& point) const;

    float viewProjection_[16];
    float width_;
    float height_;
};
