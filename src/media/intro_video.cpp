#include "media/intro_video.h"

bool IntroVideo::init(WindowHandle, const VideoRectangle&) {
    shutdown();
    return false;
}

bool IntroVideo::play(const std::string&) {
    return ready_;
}

void IntroVideo::waitForCompletion() {}
