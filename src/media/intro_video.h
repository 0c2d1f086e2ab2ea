#pragma once

#include <memory>
#include <string>

#include "platform/win32/window.h"
#include "render/d3d_render_window.h"

class VideoGraph;
class VideoRenderer;

struct VideoRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Plays the intro once inside a rectangle of the window and tells when it has
// ended. Used once, in this order: init; play if init succeeded; the caller's
// own start-up work; waitForCompletion; shutdown. Nothing is shown for any
// failure: the intro is skipped, and a damaged file ends the wait early.
class IntroVideo {
  public:
    IntroVideo();
    ~IntroVideo();
    IntroVideo(const IntroVideo&) = delete;
    IntroVideo& operator=(const IntroVideo&) = delete;

    // The window must be a render window with a device; the rectangle is in
    // its client coordinates.
    bool init(WindowHandle window, const VideoRectangle& destination);
    bool play(const std::string& fileName);
    // Returns once the video has ended, at once if nothing plays.
    void waitForCompletion();
    void shutdown();
    bool isReady() const { return ready_; }

  private:
    // The window's paints reach the playing video through this.
    class WindowRepaint : public WindowlessVideoControl {
      public:
        explicit WindowRepaint(IntroVideo& video) : video_(video) {}
        void repaintVideo(WindowHandle window, DeviceContext* context) override;
        void displayModeChanged() override;

      private:
        IntroVideo& video_;
    };

    bool ready_ = false;
    std::unique_ptr<VideoGraph> graph_;
    std::unique_ptr<VideoRenderer> windowlessControl_;
    bool running_ = false;  // from a successful play until the wait stops the graph
    WindowRepaint repaint_{*this};
};
