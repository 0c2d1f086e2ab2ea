#include "platform/d3d9/device_frames_in_flight.h"

#include <cstdint>

void FramesInFlight::presented() {
    GLsync& oldest = fences_[next_];
    if (oldest != nullptr) {
        constexpr GLuint64 oneSecond = 1'000'000'000;
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % limit;
}

void FramesInFlight::release() {
    for (GLsync& fence : fences_) {
        glDeleteSync(fence);
        fence = nullptr;
    }
}
