#pragma once

#include <optional>

#include "math/matrix4.h"
#include "platform/d3d9/device.h"

class Mesh;

// A mesh that is one flat surface, as a stretch of water is: one material,
// every vertex on one plane with one normal and no colour of its own, its
// texture coordinates an affine function of the position. Laid over what lies
// beneath it as a device overlay, it shows as it would drawn and blended.
struct FlatSurface {
    // In the mesh's own space: the plane through point with the normal, the
    // coordinates u = dot(u, p) + uOffset and v likewise, and the normal the
    // vertices are lit with.
    Vector3 point;
    Vector3 planeNormal;
    Vector3 u;
    double uOffset = 0.0;
    Vector3 v;
    double vOffset = 0.0;
    Vector3 vertexNormal;
    std::uint32_t attribute = 0;  // of the material
};

std::optional<FlatSurface> flatSurfaceOf(const Mesh& mesh);

// The surface as an overlay where the matrix puts its mesh; the normal it is
// lit with goes through the matrix as the device takes a vertex's normal.
SurfaceOverlay placedOverlay(const FlatSurface& surface, const Matrix4& placement, Texture* texture,
                             const Material& material);
