#pragma once

#include <string>

#include "platform/win32/window.h"

struct VideoRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Plays the intro once inside a rectangle of the window and tells when it ends.
// There is no video player behind it yet: init fails and the intro is skipped.
class IntroVideo {
  public:
    bool init(WindowHandle window, const VideoRectangle& destination);
    bool play(const std::string& fileName);
    void waitForCompletion();
    void shutdown() { ready_ = false; }
    bool isReady() const { return ready_; }

  private:
    bool ready_ = false;
};
