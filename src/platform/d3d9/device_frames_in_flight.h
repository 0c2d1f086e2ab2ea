#pragma once

#include <epoxy/gl.h>

#include <array>

// Internal: like a swap chain, the device lets the driver fall at most a
// couple of frames behind. Without it a driver whose swap does not wait (an
// offscreen surface) queues every frame drawn, so the picture lags ever
// further behind the game and the frame times say nothing of the drawing.
class FramesInFlight {
  public:
    static constexpr int limit = 2;

    // After a frame's swap: waits until the frame `limit` swaps back is drawn.
    void presented();
    void release();

  private:
    std::array<GLsync, limit> fences_{};
    int next_ = 0;
};
