#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_frames_in_flight.h"

// Internal: where the device draws. The device's clip space has y running
// down the screen; where the driver can put the window origin at the top, the
// frame lands upright in GL's bottom-first rows, and the device draws straight
// into the window's own framebuffer while it has the back buffer's size and
// formats, which saves a copy a frame. Otherwise it draws into an offscreen
// framebuffer (top row first without that origin) that present scales into
// the window.
class BackBufferTarget {
  public:
    // False, with one line on stderr, when an offscreen framebuffer is needed
    // and cannot be made.
    bool create(WindowHandle window, const PresentParameters& parameters, bool originAtTop);
    void release();

    GLuint framebuffer() const { return offscreen_.framebuffer; }
    bool drawsToWindow() const { return offscreen_.framebuffer == 0; }
    bool hasDepth() const { return hasDepth_; }
    bool hasStencil() const { return hasStencil_; }

    // Shows the frame, then follows the window's size for the frames after.
    void present(WindowHandle window);
    // Something was drawn since the last present.
    void drew() { presented_ = false; }
    // The frame last drawn (or presented) as top-down RGBA rows; rgba holds
    // the whole back buffer.
    void read(std::vector<std::uint8_t>& rgba) const;
    // GL's row coordinate of a horizontal edge y pixels below the top.
    int glRow(int y) const { return originAtTop_ ? parameters_.backBufferHeight - y : y; }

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
    FramesInFlight inFlight_;
    bool originAtTop_ = false;
    bool windowFormatsFit_ = false;
    bool windowDoubleBuffered_ = false;
    bool hasDepth_ = false;
    bool hasStencil_ = false;
    bool presented_ = false;
};
