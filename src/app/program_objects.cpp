#include "app/program_objects.h"

#include "debug/debug_manager.h"
#include "media/intro_video.h"
#include "media/sound_engine.h"
#include "platform/win32/clock.h"

namespace {

std::string& logPath() {
    static std::string path = "log.htm";
    return path;
}

}  // namespace

// Function-local statics: constructed on first use, destroyed in reverse order
// of construction, so forcing them in order fixes both orders.
SoundEngine& soundEngine() {
    static SoundEngine engine;
    return engine;
}

DebugManager& debugLog() {
    static DebugManager log(logPath(), localCalendarTime);
    return log;
}

IntroVideo& introVideo() {
    static IntroVideo video;
    return video;
}

void constructProgramObjects(const std::string& log) {
    logPath() = log;
    soundEngine();
    debugLog();
    introVideo();
}
