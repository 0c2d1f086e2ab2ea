#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Device;
class DeviceContext;

// Plays one video file once into a rectangle of a window: its pictures through
// the window's device, its sound track as a stream of the audio engine, which
// holds the one audio output (none without an engine), both timed by the
// platform's performance counter, so a scripted run plays the video on its
// virtual clock. All the work is done on the calling thread, inside getEvent,
// which also pumps the window's events; window messages meanwhile wait in the
// queue.

struct VideoRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The windowless renderer: draws into the back buffer of the window's device.
class VideoRenderer {
  public:
    explicit VideoRenderer(Device& device) : device_(device) {}

    // Where pictures go, scaled to fill it; false for an empty rectangle.
    bool setVideoPosition(const VideoRect& destination);
    // Draws the latest picture into its rectangle; nothing before the first.
    void repaintVideo(DeviceContext& context) const;
    // Makes the picture the latest and shows it: the back buffer black, the
    // picture in its rectangle, presented.
    void showPicture(int width, int height, std::vector<std::uint8_t> rgba);

  private:
    Device& device_;
    VideoRect destination_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

enum class VideoEvent {
    None,      // the time-out passed
    Complete,  // the file has played to its end
    Stalled,   // two seconds passed with nothing played: the file is damaged
};

class VideoGraph {
  public:
    VideoGraph();
    ~VideoGraph();
    VideoGraph(const VideoGraph&) = delete;
    VideoGraph& operator=(const VideoGraph&) = delete;

    // The renderer the pictures go to; it must outlive the graph's playing.
    void addRenderer(VideoRenderer* renderer);
    // Reads the file and opens its picture and its sound track. False, with
    // one line on standard error naming the file and the fault, when neither
    // can be played; a missing sound track or audio output leaves it silent.
    bool renderFile(const std::string& path);
    // Makes the graph play. Its clock starts at the first getEvent, when the
    // thread is free to do the playing.
    void run();
    // Plays for up to the time-out of counter time and tells what happened.
    VideoEvent getEvent(int timeoutMilliseconds);
    // Stops playing and lets go of the file; the sound already queued plays out.
    void stopWhenReady();

  private:
    struct Playback;
    VideoRenderer* renderer_ = nullptr;
    std::unique_ptr<Playback> playback_;
};

// Called with the device after each picture shown, for tools that record a run.
void setVideoPictureObserver(std::function<void(Device&)> observer);
