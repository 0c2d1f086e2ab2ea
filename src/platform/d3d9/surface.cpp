#include <epoxy/gl.h>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_state.h"

int Surface::width() const {
    return device_->presentParameters().backBufferWidth;
}

int Surface::height() const {
    return device_->presentParameters().backBufferHeight;
}

DeviceResult Surface::getDC(DeviceContext** out) {
    if (out == nullptr || !colour_ || contextOut_) {
        return deviceInvalidCall;
    }
    contextOut_ = true;
    *out = &context_;
    return deviceOk;
}

DeviceResult Surface::releaseDC(DeviceContext* context) {
    if (context != &context_ || !contextOut_) {
        return deviceInvalidCall;
    }
    contextOut_ = false;
    return deviceOk;
}

void DeviceContext::drawImage(const std::uint8_t* rgba, int width, int height, int left, int top,
                              int right, int bottom) {
    if (!device_->isLive() || rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    Device::State& s = *device_->state_;
    s.gl.forgetTexture();
    glBindTexture(GL_TEXTURE_2D, s.imageTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.imageFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.imageTexture,
                           0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.target.framebuffer());
    // Painting through the context knows nothing of the device's scissor.
    s.gl.enable(GlShadow::Capability::ScissorTest, false);
    // The image's top row comes first.
    glBlitFramebuffer(0, 0, width, height, left, s.target.glRow(top), right, s.target.glRow(bottom),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, s.target.framebuffer());
    s.target.drew();
}
