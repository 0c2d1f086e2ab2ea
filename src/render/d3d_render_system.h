#pragma once

#include "render/render_system.h"

// The render system on the drawing device.
class D3DRenderSystem : public RenderSystem {
  public:
    // The argument is accepted and ignored.
    explicit D3DRenderSystem(int unused);

    EngineString getName() override;
    RenderWindow* createDefaultWindow(const EngineString& title) override;
    void resetWindow() override;
    void releaseWindow() override;
    RenderWindow* createWindow(const EngineString& title, std::uint16_t width, std::uint16_t height,
                               std::uint16_t bits, std::uint8_t fullscreen, std::int16_t x,
                               std::int16_t y, std::uint8_t depthBuffer) override;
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
