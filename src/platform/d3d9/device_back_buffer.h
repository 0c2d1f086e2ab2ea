#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d9/device.h"

// Internal: where the device draws. Straight into the window's own framebuffer
// while it has the back buffer's size and formats, which saves a copy a frame;
// otherwise into an offscreen framebuffer that present scales into the window.
// Either way rows run bottom first, as GL keeps them.
class BackBufferTarget {
  public:
    // False, with one line on stderr, when an offscreen framebuffer is needed
    // and cannot be made.
    bool create(WindowHandle window, const PresentParameters& parameters);
    void release();

    GLuint framebuffer() const { return offscreen_.framebuffer; }
    bool drawsToWindow() const { return offscreen_.framebuffer == 0; }
    bool hasDepth() const { return hasDepth_; }
    bool hasStencil() const { return hasStencil_; }

    // Shows the frame, then follows the window's size for the frames after.
    void present(WindowHandle window);
    // Something was drawn since the last present.
    void drew() { presented_ = false; }
    // The frame last drawn (or presented) as top-down RGBA rows.
    void read(std::vector<std::uint8_t>& rgba) const;

  private:
    struct Offscreen {
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depth = 0;
    };
    bool windowMatches(WindowHandle window) const;
    bool makeOffscreen();
    void freeOffscreen();

    PresentParameters parameters_;
    Offscreen offscreen_;
    bool windowFormatsFit_ = false;
    bool windowDoubleBuffered_ = false;
    bool hasDepth_ = false;
    bool hasStencil_ = false;
    bool presented_ = false;
};
