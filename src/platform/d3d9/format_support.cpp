#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/d3d9/device.h"
#include "platform/d3d9/gl_formats.h"

// Asks the current context whether a framebuffer of the two formats is complete.
bool depthStencilMatches(Format backBuffer, Format depthStencil) {
    const GLenum colour = colourStorage(backBuffer);
    const DepthStorage depth = depthStorage(depthStencil);
    if (colour == 0 || depth.format == 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, colour, 4, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, depth.format, 4, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth.attachment, GL_RENDERBUFFER, buffers[1]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

bool depthStencilFormatSupported(Format format) {
    return depthStencilMatches(Format::A8R8G8B8, format);
}
