#pragma once

#include <cstdint>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "util/engine_string.h"

class Device;

// What the window hands out for callers that issue device calls of their own.
struct RenderDeviceHandle {
    std::uint32_t kind = 0;
    Device* device = nullptr;
};

enum CullMode : std::int32_t { CullNone = 0, CullClockwise = 1, CullCounterClockwise = 2 };

// Any value but FillWireframe rasterises solid.
enum FillMode : std::int32_t { FillSolid = 0, FillWireframe = 1 };

enum DepthFunction : std::int32_t {
    DepthNever = 0,
    DepthLess = 1,
    DepthEqual = 2,
    DepthLessEqual = 3,
    DepthGreater = 4,
    DepthNotEqual = 5,
    DepthGreaterEqual = 6,
    DepthAlways = 7,
};

// Other values are ignored.
enum RenderFlag : std::int32_t { AlphaBlend = 0, DepthTest = 1 };

// What a window is made as.
struct WindowSettings {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t bits = 32;  // colour depth
    bool fullscreen = false;
    std::int16_t x = 0;  // x and y are ignored in full screen
    std::int16_t y = 0;
    bool depthBuffer = true;
};

// How the window's device presents its frames.
struct PresentSettings {
    bool onRetrace = false;
    std::uint32_t fullScreenRefreshRate = 0;  // in hertz; unused in a window
    std::uint32_t multisampleType = 0;
    std::uint32_t multisampleQuality = 0;
};

// The operating-system window with its device.
class RenderWindow {
  public:
    RenderWindow();
    virtual ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    virtual void create(const EngineString& title, const WindowSettings& window,
                        const PresentSettings& presenting) = 0;
    // Whether the window class could be unregistered.
    virtual bool destroy() = 0;
    virtual void setSize(std::uint16_t width, std::uint16_t height) = 0;
    virtual void clear() = 0;
    virtual RenderDeviceHandle getDevice() = 0;
    // Shows the back buffer; nothing happens while there is no device.
    virtual void present() = 0;
    virtual void update();

    bool isActive() const { return active_ != 0; }
    bool isFullscreen() const { return fullscreen_ != 0; }
    std::uint16_t getWidth() const { return width_; }
    std::uint16_t getHeight() const { return height_; }
    void getMetrics(std::uint16_t& width, std::uint16_t& height, std::uint16_t& bits,
                    std::int16_t& x, std::int16_t& y) const;
    const EngineString& getTitle() const { return title_; }

  protected:
    EngineString title_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    std::uint16_t bits_ = 0;
    std::uint8_t active_ = 0;
    std::uint8_t depthBuffer_ = 0;
    std::uint8_t fullscreen_ = 1;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
};

// The factory of the one window and the keeper of global render settings.
class RenderSystem {
  public:
    RenderSystem() = default;
    virtual ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    virtual EngineString getName() = 0;
    virtual RenderWindow* createDefaultWindow(const EngineString& title) = 0;
    virtual void resetWindow() = 0;
    virtual void releaseWindow();
    // Null, changing nothing, while a window exists.
    virtual RenderWindow* createWindow(const EngineString& title,
                                       const WindowSettings& settings) = 0;
    virtual void makeProjection(Matrix4& out, const std::uint16_t& fov, const float& aspect,
                                const float& nearPlane, const float& farPlane) = 0;
    virtual void makeView(Matrix4& out, const Vector3& position, const Quaternion& orientation) = 0;
    virtual void setProjection(const Matrix4& matrix) = 0;
    // Takes the camera's view matrix, built mirrored in z.
    virtual void setView(const Matrix4& cameraMatrix) = 0;
    virtual void setClearDepth(float z) = 0;
    virtual void setClearColour(float red, float green, float blue, float alpha) = 0;
    virtual void setCullMode(std::int32_t mode) = 0;
    virtual void setFillMode(std::int32_t mode) = 0;
    virtual void setDepthFunction(std::int32_t function) = 0;
    virtual void setRenderFlag(std::int32_t flag, std::uint8_t on) = 0;

    RenderWindow* getWindow() const { return window_; }
    // For windows created from now on.
    void setVsync(std::uint8_t on) { vsync_ = on; }
    bool areStatesApplied() const { return statesApplied_ != 0; }

  protected:
    RenderWindow* window_ = nullptr;
    std::uint8_t vsync_ = 1;
    std::uint8_t statesApplied_ = 0;
};

// Prints lines of text on the screen, one line per print.
class Font {
  public:
    Font(std::uint16_t screenWidth, std::uint16_t screenHeight);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Non-negative on success; a failure leaves the font silent.
    virtual std::int32_t create(const char* faceName, std::uint16_t height) = 0;
    // Draws the text at (x, y) and moves to the next line; nothing before create.
    virtual void print() = 0;

    void setPosition(std::uint16_t x, std::uint16_t y);
    void setColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    // y moves down by the line height, wrapping in 16 bits; the text empties.
    void newLine();

    // The line the next print draws; callers append to it.
    EngineString& text() { return text_; }
    std::uint16_t getX() const { return x_; }
    std::uint16_t getY() const { return y_; }
    std::uint16_t getLineHeight() const { return lineHeight_; }
    bool isCreated() const { return created_ != 0; }

  protected:
    EngineString text_;
    std::uint16_t x_ = 5;
    std::uint16_t y_ = 5;
    std::uint8_t colour_[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    std::uint16_t screenWidth_;
    std::uint16_t screenHeight_;
    std::uint16_t lineHeight_ = 0;
    std::uint8_t created_ = 0;
};
