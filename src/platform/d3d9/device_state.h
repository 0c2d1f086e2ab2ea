#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_back_buffer.h"
#include "platform/d3d9/device_gl_shadow.h"
#include "platform/d3d9/device_pixel_count.h"
#include "platform/d3d9/fixed_function_program.h"
#include "platform/d3d9/present_pacer.h"

// Internal: GL names belong to the context of the device that made them. Once
// that device is gone its names are gone with the context, so a resource that
// outlives it must not call GL to free them.
std::uint64_t liveDeviceGeneration();
// A resource being freed is unbound from the live device.
void forgetResource(const void* resource);

inline std::uint32_t& stateOf(std::array<std::uint32_t, renderStateCount>& states,
                              RenderState state) {
    return states[static_cast<int>(state)];
}

// Sends the scissor test and rectangle as the render states have them; draws
// and clears both go through it.
void applyScissor(Device::State& s);

struct Device::State {
    std::uint64_t generation = 0;
    BackBufferTarget target;
    GLuint vertexArray = 0;
    // Indexed by ProgramBuild::index; program is the one in use.
    std::array<FixedFunctionProgram, ProgramBuild::count> programs;
    const FixedFunctionProgram* program = nullptr;
    GlShadow gl;

    std::array<std::uint32_t, renderStateCount> renderStates{};
    float transforms[3][16] = {};
    std::array<Light, maxLights> lights{};
    std::array<bool, maxLights> lightEnabled{};
    Material material;
    Texture* texture = nullptr;
    std::uint32_t alphaOp = textureOp::SelectTexture;
    ScissorRect scissor;
    float clipPlane[4] = {0, 0, 0, 1};
    std::array<SurfaceOverlay, maxSurfaceOverlays> overlays{};
    std::size_t overlayCount = 0;

    // What the program is sent is worked out again only after one of these
    // changes, or the program does: the view, projection and lights usually
    // hold for a whole frame.
    bool transformsStale = true;
    bool lightsStale = true;

    VertexBuffer* stream = nullptr;
    std::uint32_t streamOffset = 0;
    std::uint32_t streamStride = 0;
    IndexBuffer* indices = nullptr;
    std::uint32_t fvf = 0;
    bool inScene = false;

    // The intro video's frames go through this texture and a read framebuffer.
    GLuint imageTexture = 0;
    GLuint imageFramebuffer = 0;

    // Whether the draw being sent blends.
    bool blending = false;
    PixelCounter pixelCounter;
    PresentPacer pacer;
    bool pace = false;
};
