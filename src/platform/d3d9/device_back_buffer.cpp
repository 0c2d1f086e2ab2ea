#include "platform/d3d9/device_back_buffer.h"

#include <algorithm>
#include <string>

#include "platform/d3d9/gl_formats.h"
#include "platform/d3d9/letterbox.h"
#include "platform/files/report.h"

namespace {

GLint defaultFramebufferBits(GLenum attachment, GLenum property) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint bits = 0;
    if (type != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, property, &bits);
    }
    return bits;
}

// The window's framebuffer stands in for the back buffer only where nothing
// drawn could tell them apart: 8 bits a channel and the same depth precision.
bool windowFormatsFit(const PresentParameters& parameters) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool colour =
        parameters.backBufferFormat == Format::A8R8G8B8 &&
        defaultFramebufferBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
        defaultFramebufferBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8;
    if (!colour) {
        return false;
    }
    if (!parameters.enableAutoDepthStencil) {
        return true;
    }
    const Format depth = parameters.autoDepthStencilFormat;
    const bool depthFits =
        defaultFramebufferBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24;
    const bool stencilFits =
        defaultFramebufferBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
    return (depth == Format::D24S8 && depthFits && stencilFits) ||
           (depth == Format::D24X8 && depthFits);
}

}  // namespace

bool BackBufferTarget::create(WindowHandle window, const PresentParameters& parameters,
                              bool originAtTop) {
    parameters_ = parameters;
    originAtTop_ = originAtTop;
    if (parameters.enableAutoDepthStencil) {
        hasDepth_ = true;
        hasStencil_ = depthStorage(parameters.autoDepthStencilFormat).attachment ==
                      GL_DEPTH_STENCIL_ATTACHMENT;
    }
    windowFormatsFit_ = originAtTop && windowFormatsFit(parameters);
    GLint doubleBuffered = 0;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    windowDoubleBuffered_ = doubleBuffered != 0;
    if (!windowMatches(window) && !makeOffscreen()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    return true;
}

void BackBufferTarget::release() {
    inFlight_.release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    freeOffscreen();
}

bool BackBufferTarget::windowMatches(WindowHandle window) const {
    int width = 0;
    int height = 0;
    drawableSize(window, width, height);
    return windowFormatsFit_ && width == parameters_.backBufferWidth &&
           height == parameters_.backBufferHeight;
}

bool BackBufferTarget::makeOffscreen() {
    const int width = parameters_.backBufferWidth;
    const int height = parameters_.backBufferHeight;
    glGenFramebuffers(1, &offscreen_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.framebuffer);
    glGenRenderbuffers(1, &offscreen_.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, colourStorage(parameters_.backBufferFormat), width,
                          height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              offscreen_.colour);
    if (parameters_.enableAutoDepthStencil) {
        const DepthStorage depth = depthStorage(parameters_.autoDepthStencilFormat);
        glGenRenderbuffers(1, &offscreen_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depth.format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth.attachment, GL_RENDERBUFFER,
                                  offscreen_.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        reportFault("device", "the " + std::to_string(width) + "x" + std::to_string(height) +
                                  " back buffer cannot be created");
        freeOffscreen();
        return false;
    }
    return true;
}

void BackBufferTarget::freeOffscreen() {
    glDeleteFramebuffers(1, &offscreen_.framebuffer);
    glDeleteRenderbuffers(1, &offscreen_.colour);
    glDeleteRenderbuffers(1, &offscreen_.depth);
    offscreen_ = {};
}

void BackBufferTarget::present(WindowHandle window) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    drawableSize(window, drawableWidth, drawableHeight);
    if (!drawsToWindow()) {
        const int width = parameters_.backBufferWidth;
        const int height = parameters_.backBufferHeight;
        const Letterbox box = letterbox(width, height, drawableWidth, drawableHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (box != Letterbox{0, 0, drawableWidth, drawableHeight}) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize = box.width == width && box.height == height;
        glBlitFramebuffer(0, glRow(height), width, glRow(0), box.x, box.y, box.x + box.width,
                          box.y + box.height, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    swapBuffers(window);
    inFlight_.presented();
    presented_ = true;
    // A window resized since the device was made changes where the next frames go.
    const bool matches = windowMatches(window);
    if (matches && !drawsToWindow()) {
        freeOffscreen();
    } else if (!matches && drawsToWindow()) {
        makeOffscreen();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
}

void BackBufferTarget::read(std::vector<std::uint8_t>& rgba) const {
    const int width = parameters_.backBufferWidth;
    const int height = parameters_.backBufferHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer());
    if (drawsToWindow()) {
        // After a swap the frame shown is the front buffer.
        glReadBuffer(presented_ && windowDoubleBuffered_ ? GL_FRONT : GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (drawsToWindow()) {
        glReadBuffer(GL_BACK);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer());
    const std::size_t row = std::size_t(width) * 4;
    for (int top = 0, bottom = height - 1; originAtTop_ && top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(top * row),
                         rgba.begin() + std::ptrdiff_t((top + 1) * row),
                         rgba.begin() + std::ptrdiff_t(bottom * row));
    }
}
