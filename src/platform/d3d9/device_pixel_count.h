#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/d3d9/device.h"

// Internal: the occlusion queries that count what each draw wrote while a
// count runs, one query a draw, kept for the next count.
class PixelCounter {
  public:
    enum class Kind { Opaque, Blended, Unseen };

    void begin();
    bool counting() const { return counting_; }
    // Around one draw.
    void startDraw(Kind kind);
    void endDraw();
    // Waits for the driver's results.
    PixelCounts end();
    void release();

  private:
    std::vector<GLuint> queries_;
    std::vector<Kind> kinds_;
    std::size_t used_ = 0;
    bool counting_ = false;
};
