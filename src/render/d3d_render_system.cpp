#include "render/d3d_render_system.h"

#include <cmath>
#include <cstdint>

#include "platform/d3d9/device.h"
#include "render/d3d_render_window.h"

namespace {

// Times 255, truncated toward zero, low 8 bits kept: 1.5 gives 382 & 0xFF.
std::uint32_t colourByte(float component) {
    const double scaled = std::trunc(double(component) * 255.0);
    if (!(std::fabs(scaled) < 9.0e18)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)) & 0xFF;
}

// What a full-screen window asks of the display.
constexpr std::uint32_t fullScreenRefreshRate = 75;

D3DRenderWindow* d3dWindow(RenderWindow* window) {
    return static_cast<D3DRenderWindow*>(window);
}

}  // namespace

Device* D3DRenderSystem::device() const {
    return window_ != nullptr ? window_->getDevice().device : nullptr;
}

EngineString D3DRenderSystem::getName() {
    static const EngineString name("Direct3D Rendering Subsystem");
    return name;
}

RenderWindow* D3DRenderSystem::createDefaultWindow(const EngineString& title) {
    return createWindow(title, {.width = 1280, .height = 1024, .fullscreen = true});
}

void D3DRenderSystem::resetWindow() {
    RenderSystem::releaseWindow();
    releaseWindow();
    createDefaultWindow(EngineString());
}

void D3DRenderSystem::releaseWindow() {
    RenderSystem::releaseWindow();
}

D3DRenderWindow* D3DRenderSystem::createWindow(const EngineString& title,
                                               const WindowSettings& settings) {
    if (window_ != nullptr) {
        return nullptr;
    }
    auto* window = new D3DRenderWindow();
    window->create(title, settings,
                   {.onRetrace = vsync_ != 0, .fullScreenRefreshRate = fullScreenRefreshRate});
    window_ = window;
    if (statesApplied_ == 0) {
        if (Device* d = device()) {
            d->setRenderState(RenderState::Lighting, 0);
        }
        statesApplied_ = 1;
    }
    return window;
}

void D3DRenderSystem::makeProjection(Matrix4& out, const std::uint16_t& fov, const float& aspect,
                                     const float& nearPlane, const float& farPlane) {
    const float halfAngle = float(fov) * 0.5f * 0.017453292f;
    const float s = std::tan(halfAngle);
    const float c = 1.0f / s;
    out.setZero();
    out[0] = c / aspect;
    out[5] = c;
    out[10] = farPlane / (farPlane - nearPlane);
    out[11] = 1.0f;
    out[14] = nearPlane * farPlane / (nearPlane - farPlane);
}

void D3DRenderSystem::makeView(Matrix4& out, const Vector3& position,
                               const Quaternion& orientation) {
    const Quaternion mirrored(orientation.x, orientation.y, -orientation.z, orientation.w);
    out.setRotation(mirrored);
    out.translate(-position.x, -position.y, position.z);
}

void D3DRenderSystem::setProjection(const Matrix4& matrix) {
    if (Device* d = device()) {
        d->setTransform(TransformState::Projection, matrix.m);
    }
}

// The camera builds its view mirrored in z; mirroring back gives S*M*S.
void D3DRenderSystem::setView(const Matrix4& cameraMatrix) {
    Quaternion q = cameraMatrix.toQuaternion();
    q.x = -q.x;
    q.y = -q.y;
    Matrix4 view;
    view.setZero();
    view.setRotation(q);
    view[12] = cameraMatrix[12];
    view[13] = cameraMatrix[13];
    view[14] = -cameraMatrix[14];
    if (Device* d = device()) {
        d->setTransform(TransformState::View, view.m);
    }
}

void D3DRenderSystem::setClearDepth(float z) {
    if (window_ != nullptr) {
        d3dWindow(window_)->setClearDepth(z);
    }
}

void D3DRenderSystem::setClearColour(float red, float green, float blue, float alpha) {
    if (window_ != nullptr) {
        d3dWindow(window_)->setClearColour(colourByte(alpha) << 24 | colourByte(red) << 16 |
                                           colourByte(green) << 8 | colourByte(blue));
    }
}

void D3DRenderSystem::setCullMode(std::int32_t mode) {
    if (Device* d = device()) {
        d->setRenderState(RenderState::CullMode, std::uint32_t(mode + 1));
    }
}

void D3DRenderSystem::setFillMode(std::int32_t mode) {
    if (Device* d = device()) {
        d->setRenderState(RenderState::FillMode,
                          mode == FillWireframe ? fill::Wireframe : fill::Solid);
    }
}

void D3DRenderSystem::setDepthFunction(std::int32_t function) {
    if (Device* d = device()) {
        d->setRenderState(RenderState::ZFunc, std::uint32_t(function + 1));
    }
}

void D3DRenderSystem::setRenderFlag(std::int32_t flag, std::uint8_t on) {
    Device* d = device();
    if (d == nullptr) {
        return;
    }
    if (flag == AlphaBlend) {
        d->setRenderState(RenderState::AlphaBlendEnable, on);
    } else if (flag == DepthTest) {
        d->setRenderState(RenderState::ZEnable, on != 0 ? 1 : 0);
    }
}
