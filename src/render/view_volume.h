#pragma once

#include "math/matrix4.h"
#include "math/vector3.h"

struct BoundingSphere {
    Vector3 centre;
    float radius = 0.0f;
};

// The six planes that bound what a view and projection show, with the
// device's depth range of 0 at the near plane to 1 at the far one.
class ViewVolume {
  public:
    ViewVolume(const Matrix4& view, const Matrix4& projection);

    // True only when no point of the sphere can be seen: a sphere that
    // touches the volume, or one it cannot tell, is kept.
    bool excludes(const BoundingSphere& sphere) const;

  private:
    // Inside where x, y, z put into the plane's equation give 0 or more.
    struct Plane {
        double x, y, z, offset;
    };
    Plane planes_[6];
};

// The sphere of a model's bounds placed by a world matrix, whose scale (if
// any) grows the radius by its largest axis.
BoundingSphere placedSphere(const BoundingSphere& local, const Matrix4& world);

// Whether every ray through the screen meets the box's top and its bottom,
// both inside its plan and before the far plane: then a model that covers its
// plan, placed by the world matrix, fills the view. The box is in the model's
// own space, its plan across x and z.
bool planFillsView(const Vector3& low, const Vector3& high, const Matrix4& world,
                   const Matrix4& view, const Matrix4& projection);
