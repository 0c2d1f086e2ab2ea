#pragma once

#include "render/d3d_render_window.h"
#include "render/render_system.h"

// The render system on the drawing device.
class D3DRenderSystem : public RenderSystem {
  public:
    EngineString getName() override;
    RenderWindow* createDefaultWindow(const EngineString& title) override;
    void resetWindow() override;
    void releaseWindow() override;
    // The window is always a D3DRenderWindow, which its callers may take as such.
    D3DRenderWindow* createWindow(const EngineString& title,
                                  const WindowSettings& settings) override;
    void makeProjection(Matrix4& out, const std::uint16_t& fov, const float& aspect,
                        const float& nearPlane, const float& farPlane) override;
    void makeView(Matrix4& out, const Vector3& position, const Quaternion& orientation) override;
    void setProjection(const Matrix4& matrix) override;
    void setView(const Matrix4& cameraMatrix) override;
    void setClearDepth(float z) override;
    void setClearColour(float red, float green, float blue, float alpha) override;
    void setCullMode(std::int32_t mode) override;
    void setFillMode(std::int32_t mode) override;
    void setDepthFunction(std::int32_t function) override;
    void setRenderFlag(std::int32_t flag, std::uint8_t on) override;

  private:
    Device* device() const;
};
