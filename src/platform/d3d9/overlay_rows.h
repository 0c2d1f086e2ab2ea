#pragma once

#include "platform/d3d9/device.h"

// Internal: what a vertex shader needs of a surface overlay. With q the
// ratio of the eye's distances to a vertex and to the overlay's plane along
// the ray between them, a vertex at p (in the draw's own space) carries
// (u q, v q, q), each the dot product of a row with (p, 1); interpolated with
// the perspective and divided by the last, they give the overlay's texture
// coordinates where the ray through a pixel meets its plane. The offsets are
// taken less their whole repeats near the eye, which wrapping ignores, so the
// rows stay small wherever the world is.
struct OverlayRows {
    float rows[3][4];
};

// World and view are the device's matrices, row vectors; a view whose eye
// lies on the plane gives rows of zeros.
OverlayRows overlayRows(const SurfaceOverlay& overlay, const float world[16], const float view[16]);
