#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/d3d9/device.h"

// Internal: the device's values in GL terms. Values outside the device's
// numbering fall back to the default of their state.
struct DepthStorage {
    GLenum format = 0;  // 0 for a format that is not a depth format
    GLenum attachment = GL_DEPTH_ATTACHMENT;
};

GLenum colourStorage(Format format);  // 0 for a format that is not a colour format
DepthStorage depthStorage(Format format);
GLenum compareFunction(std::uint32_t value);
GLenum blendFactor(std::uint32_t value);
GLenum stencilOperation(std::uint32_t value);
GLenum polygonMode(std::uint32_t fillValue);
// An ARGB word as red, green, blue and alpha in 0..1.
void argbToFloats(std::uint32_t argb, float out[4]);
