#include "platform/d3d9/device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/device_state.h"
#include "platform/d3d9/gl_formats.h"

namespace {

// Starts at 1 because a liveGeneration of 0 means that no device is live. Numbers only go up, so
// an old device never matches a newer one.
std::uint64_t nextGeneration = 1;
std::uint64_t liveGeneration = 0;
// Borrowed from the live device, which owns the State; releaseContext must null it before that
// State goes.
Device::State* liveState = nullptr;

constexpr int maxBackBufferSize = 8192;

void setIdentity(float m[16]) {
    std::fill(m, m + 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// True when presents must be timed here because the driver will not wait. An "offscreen" driver
// that accepts the interval still gives !true || true, which is true.
bool wantsRetracePacing(bool swapIntervalSet) {
    // Virtual displays accept a swap interval but never wait for a retrace.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool virtualDisplay = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                      std::strcmp(driver, "dummy") == 0);
    return !swapIntervalSet || virtualDisplay;
}

}  // namespace

std::uint64_t liveDeviceGeneration() {
    return liveGeneration;
}

GlShadow* liveGlShadow() {
    return liveState != nullptr ? &liveState->gl : nullptr;
}

void forgetResource(const void* resource) {
    if (liveState == nullptr) {
        return;
    }
    if (liveState->texture == resource) {
        liveState->texture = nullptr;
    }
    for (SurfaceOverlay& overlay : liveState->overlays) {
        if (overlay.texture == resource) {
            overlay.texture = nullptr;
        }
    }
    if (liveState->stream == resource) {
        liveState->stream = nullptr;
    }
    if (liveState->indices == resource) {
        liveState->indices = nullptr;
    }
}

Device::Device(WindowHandle window, const PresentParameters& parameters)
    : window_(window),
      parameters_(parameters),
      state_(std::make_unique<State>()),
      backBuffer_(this, true),
      depthSurface_(this, false) {}

Device::~Device() {
    releaseContext();
}

// With device 1 live, creating a second sets liveGeneration to 2, so the first then compares 1
// with 2 and reports false.
bool Device::isLive() const {
    return state_->generation != 0 && state_->generation == liveGeneration;
}

void Device::releaseContext() {
    if (!isLive()) {
        return;
    }
    State& s = *state_;
    s.target.release();
    s.pixelCounter.release();
    glDeleteFramebuffers(1, &s.imageFramebuffer);
    glDeleteTextures(1, &s.imageTexture);
    glDeleteVertexArrays(1, &s.vertexArray);
    for (FixedFunctionProgram& program : s.programs) {
        program.release();
    }
    s.program = nullptr;
    liveGeneration = 0;
    liveState = nullptr;
}

bool Device::initialise() {
    State& s = *state_;
    s.generation = nextGeneration++;
    liveGeneration = s.generation;
    liveState = &s;

    // The clip space's y runs down the screen; with the origin at the top GL
    // rasterises it upright, breaking edge ties as the device does.
    const bool originAtTop =
        epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (originAtTop) {
        glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    }
    if (!s.target.create(window_, parameters_, originAtTop)) {
        return false;
    }
    for (int i = 0; i < ProgramBuild::count; ++i) {
        if (!s.programs[i].build(ProgramBuild::ofIndex(i))) {
            return false;
        }
    }
    glGenVertexArrays(1, &s.vertexArray);
    glBindVertexArray(s.vertexArray);
    // What a vertex format without the component reads.
    glVertexAttrib3f(attributeNormal, 0.0f, 0.0f, 0.0f);
    glVertexAttrib4f(attributeColour, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib2f(attributeTexCoord, 0.0f, 0.0f);
    glGenTextures(1, &s.imageTexture);
    glGenFramebuffers(1, &s.imageFramebuffer);
    const int width = parameters_.backBufferWidth;
    const int height = parameters_.backBufferHeight;
    glViewport(0, 0, width, height);
    glFrontFace(GL_CCW);
    const float targetSize[2] = {float(width), float(height)};
    for (const FixedFunctionProgram& p : s.programs) {
        s.gl.useProgram(p.program);
        s.gl.uniformVec2(p.targetSize, targetSize);
        s.gl.uniform(p.textureUnit, 0);
        for (std::size_t k = 0; k < maxSurfaceOverlays; ++k) {
            s.gl.uniform(p.overlayTextures[k], int(1 + k));
        }
        s.program = &p;
    }

    auto& states = s.renderStates;
    stateOf(states, RenderState::ZEnable) = parameters_.enableAutoDepthStencil ? 1 : 0;
    stateOf(states, RenderState::FillMode) = fill::Solid;
    stateOf(states, RenderState::ZWriteEnable) = 1;
    stateOf(states, RenderState::SrcBlend) = blend::One;
    stateOf(states, RenderState::DestBlend) = blend::Zero;
    stateOf(states, RenderState::CullMode) = cull::CounterClockwise;
    stateOf(states, RenderState::ZFunc) = compare::LessEqual;
    stateOf(states, RenderState::AlphaFunc) = compare::Always;
    stateOf(states, RenderState::StencilFail) = stencilOp::Keep;
    stateOf(states, RenderState::StencilZFail) = stencilOp::Keep;
    stateOf(states, RenderState::StencilPass) = stencilOp::Keep;
    stateOf(states, RenderState::StencilFunc) = compare::Always;
    stateOf(states, RenderState::StencilMask) = 0xFFFFFFFF;
    stateOf(states, RenderState::StencilWriteMask) = 0xFFFFFFFF;
    stateOf(states, RenderState::Lighting) = 1;
    stateOf(states, RenderState::ColorWriteEnable) = 0xF;
    for (auto& transform : s.transforms) {
        setIdentity(transform);
    }
    s.scissor = {0, 0, width, height};
    s.material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    for (Light& light : s.lights) {
        light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.direction = {0.0f, 0.0f, 1.0f};
    }

    if (parameters_.presentOnRetrace) {
        s.pace = wantsRetracePacing(setSwapInterval(1));
    } else {
        setSwapInterval(0);
    }
    return true;
}

DeviceResult createDevice(WindowHandle window, const PresentParameters& parameters,
                          std::unique_ptr<Device>& out) {
    // Sizes from 1 to 8192 pass. The depth format is looked at only when a depth buffer is wanted,
    // so it may stay Unknown otherwise. All this comes before the context is touched, so a bad
    // call leaves the current device as it was.
    if (parameters.backBufferWidth <= 0 || parameters.backBufferHeight <= 0 ||
        parameters.backBufferWidth > maxBackBufferSize ||
        parameters.backBufferHeight > maxBackBufferSize ||
        colourStorage(parameters.backBufferFormat) == 0 ||
        (parameters.enableAutoDepthStencil &&
         depthStorage(parameters.autoDepthStencilFormat).format == 0)) {
        return deviceInvalidCall;
    }
    // The version query needs a current context, so the order of the two tests matters. 33 stands
    // for GL 3.3.
    if (!makeContextCurrent(window) || epoxy_gl_version() < 33) {
        return deviceNotAvailable;
    }
    // The constructor is private and open to this function as a friend; std::make_unique could not
    // call it.
    std::unique_ptr<Device> device(new Device(window, parameters));
    // From here the previous device is no longer live, even if this fails: the new one takes over
    // the generation, and its destructor then sets it to 0.
    if (!device->initialise()) {
        return deviceNotAvailable;
    }
    // If out held the previous device, it is destroyed here. It is no longer live, so its
    // releaseContext returns early and leaves the new device alone.
    out = std::move(device);
    return deviceOk;
}

DeviceResult Device::clear(std::uint32_t flags, std::uint32_t argbColour, float z,
                           std::uint32_t stencil) {
    if (!isLive()) {
        return deviceNotAvailable;
    }
    State& s = *state_;
    GLbitfield mask = 0;
    if (flags & clearTarget) {
        float c[4];
        argbToFloats(argbColour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        s.gl.colorMask(0xF);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & clearZBuffer) && s.target.hasDepth()) {
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        s.gl.depthMask(true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & clearStencil) && s.target.hasStencil()) {
        glClearStencil(GLint(stencil & 0xFF));
        s.gl.stencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask != 0) {
        applyScissor(s);
        glClear(mask);
        s.target.drew();
    }
    return deviceOk;
}

DeviceResult Device::beginScene() {
    if (state_->inScene) {
        return deviceInvalidCall;
    }
    state_->inScene = true;
    return deviceOk;
}

DeviceResult Device::endScene() {
    if (!state_->inScene) {
        return deviceInvalidCall;
    }
    state_->inScene = false;
    return deviceOk;
}

DeviceResult Device::present() {
    if (!isLive()) {
        return deviceNotAvailable;
    }
    // The copy to the window shows the whole frame, and the bars beside it
    // are cleared, whatever the scissor and the colour mask.
    state_->gl.enable(GlShadow::Capability::ScissorTest, false);
    state_->gl.colorMask(0xF);
    if (state_->pace) {
        // The frame is drawn before the wait, so that the swap comes when it
        // is due, as a retrace's would, and not a drawing's length later.
        state_->pacer.pace([] { glFinish(); });
    }
    state_->target.present(window_);
    return deviceOk;
}

void Device::finish() {
    if (isLive()) {
        glFinish();
    }
}

DeviceResult Device::setTransform(TransformState state, const float m[16]) {
    const int index = static_cast<int>(state);
    if (index < 0 || index > 2 || m == nullptr) {
        return deviceInvalidCall;
    }
    float* transform = state_->transforms[index];
    // Setting an equal matrix again leaves the stale flag alone, sparing needless work.
    if (!std::equal(m, m + 16, transform)) {
        std::copy(m, m + 16, transform);
        state_->transformsStale = true;
    }
    return deviceOk;
}

DeviceResult Device::getTransform(TransformState state, float m[16]) const {
    const int index = static_cast<int>(state);
    if (index < 0 || index > 2 || m == nullptr) {
        return deviceInvalidCall;
    }
    std::copy(state_->transforms[index], state_->transforms[index] + 16, m);
    return deviceOk;
}

DeviceResult Device::setRenderState(RenderState state, std::uint32_t value) {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= renderStateCount) {
        return deviceInvalidCall;
    }
    if (state == RenderState::ClipPlaneEnable && state_->renderStates[index] != value) {
        state_->transformsStale = true;
    }
    state_->renderStates[index] = value;
    return deviceOk;
}

std::uint32_t Device::renderState(RenderState state) const {
    const int index = static_cast<int>(state);
    // An out-of-range state reads as 0, which a valid state can hold too.
    return index >= 0 && index < renderStateCount ? state_->renderStates[index] : 0;
}

DeviceResult Device::setLight(std::uint32_t index, const Light& light) {
    if (index >= maxLights) {
        return deviceInvalidCall;
    }
    state_->lights[index] = light;
    state_->lightsStale = true;
    return deviceOk;
}

DeviceResult Device::lightEnable(std::uint32_t index, bool enable) {
    if (index >= maxLights) {
        return deviceInvalidCall;
    }
    state_->lightEnabled[index] = enable;
    state_->lightsStale = true;
    return deviceOk;
}

DeviceResult Device::setMaterial(const Material& material) {
    state_->material = material;
    return deviceOk;
}

// The pointer is borrowed; forgetResource clears it from the live device.
DeviceResult Device::setTexture(std::uint32_t stage, Texture* texture) {
    if (stage != 0) {
        return deviceInvalidCall;
    }
    state_->texture = texture;
    return deviceOk;
}

Texture* Device::texture(std::uint32_t stage) const {
    return stage == 0 ? state_->texture : nullptr;
}

DeviceResult Device::setTextureStageState(std::uint32_t stage, TextureStageState state,
                                          std::uint32_t value) {
    if (stage != 0 || state != TextureStageState::AlphaOp ||
        (value != textureOp::SelectTexture && value != textureOp::Modulate)) {
        return deviceInvalidCall;
    }
    state_->alphaOp = value;
    return deviceOk;
}

DeviceResult Device::setScissorRect(const ScissorRect& rect) {
    if (rect.left > rect.right || rect.top > rect.bottom) {
        return deviceInvalidCall;
    }
    state_->scissor = rect;
    return deviceOk;
}

DeviceResult Device::setClipPlane(std::uint32_t index, const float plane[4]) {
    if (index != 0 || plane == nullptr) {
        return deviceInvalidCall;
    }
    std::copy(plane, plane + 4, state_->clipPlane);
    state_->transformsStale = true;
    return deviceOk;
}

DeviceResult Device::setSurfaceOverlays(std::span<const SurfaceOverlay> overlays) {
    if (overlays.size() > maxSurfaceOverlays) {
        return deviceInvalidCall;
    }
    State& s = *state_;
    std::copy(overlays.begin(), overlays.end(), s.overlays.begin());
    s.overlayCount = overlays.size();
    return deviceOk;
}

DrawState Device::captureDrawState() const {
    const State& s = *state_;
    DrawState saved;
    saved.renderStates = s.renderStates;
    saved.alphaOp = s.alphaOp;
    saved.texture = s.texture;
    saved.stream = s.stream;
    saved.streamOffset = s.streamOffset;
    saved.streamStride = s.streamStride;
    saved.fvf = s.fvf;
    saved.scissor = s.scissor;
    std::copy(s.clipPlane, s.clipPlane + 4, saved.clipPlane.begin());
    return saved;
}

void Device::restoreDrawState(const DrawState& saved) {
    State& s = *state_;
    const int clipping = static_cast<int>(RenderState::ClipPlaneEnable);
    if (saved.renderStates[clipping] != s.renderStates[clipping]) {
        s.transformsStale = true;
    }
    s.renderStates = saved.renderStates;
    s.alphaOp = saved.alphaOp;
    s.texture = saved.texture;
    s.stream = saved.stream;
    s.streamOffset = saved.streamOffset;
    s.streamStride = saved.streamStride;
    s.fvf = saved.fvf;
    s.scissor = saved.scissor;
    if (!std::equal(saved.clipPlane.begin(), saved.clipPlane.end(), s.clipPlane)) {
        std::copy(saved.clipPlane.begin(), saved.clipPlane.end(), s.clipPlane);
        s.transformsStale = true;
    }
}

DeviceResult Device::setStreamSource(std::uint32_t stream, VertexBuffer* buffer,
                                     std::uint32_t offset, std::uint32_t stride) {
    if (stream != 0) {
        return deviceInvalidCall;
    }
    state_->stream = buffer;
    state_->streamOffset = offset;
    state_->streamStride = stride;
    return deviceOk;
}

DeviceResult Device::setIndices(IndexBuffer* buffer) {
    state_->indices = buffer;
    return deviceOk;
}

// Hands out a member of the device: the caller must not delete it or use it after the device is
// gone.
DeviceResult Device::getRenderTarget(std::uint32_t index, Surface** out) {
    if (index != 0 || out == nullptr) {
        return deviceInvalidCall;
    }
    *out = &backBuffer_;
    return deviceOk;
}

DeviceResult Device::getDepthStencilSurface(Surface** out) {
    // Unlike getRenderTarget, a null out gives deviceNotAvailable here, the same code as having no
    // depth buffer.
    if (out == nullptr || !parameters_.enableAutoDepthStencil) {
        return deviceNotAvailable;
    }
    *out = &depthSurface_;
    return deviceOk;
}

void Device::readBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = parameters_.backBufferWidth;
    height = parameters_.backBufferHeight;
    // Four bytes a pixel, so 640 by 480 takes 1,228,800. A device that is not live still reports
    // its size and returns these zeros.
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    if (!isLive()) {
        return;
    }
    state_->target.read(rgba);
}
