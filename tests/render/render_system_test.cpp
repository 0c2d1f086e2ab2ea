#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/d3d9/device.h"
#include "platform/win32/messages.h"
#include "render/d3d_render_system.h"
#include "render/d3d_render_window.h"

namespace {

TEST(MakeProjection, WritesALeftHandedPerspectiveOverEveryElement) {
    D3DRenderSystem system;
    Matrix4 out;
    out.fill(7.0f);
    system.makeProjection(out, 45, 800.0f / 600.0f, 100.0f, 5000.0f);
    const float c = 1.0f / std::tan(45.0f * 0.5f * 0.017453292f);
    for (int i = 0; i < 16; ++i) {
        float expected = 0.0f;
        switch (i) {
            case 0:
                expected = c / (800.0f / 600.0f);
                break;
            case 5:
                expected = c;
                break;
            case 10:
                expected = 5000.0f / 4900.0f;
                break;
            case 11:
                expected = 1.0f;
                break;
            case 14:
                expected = -500000.0f / 4900.0f;
                break;
        }
        EXPECT_FLOAT_EQ(out[i], expected) << "element " << i;
    }
    EXPECT_NEAR(out[5], 2.4142f, 1e-4f);
    EXPECT_NEAR(out[10], 1.0204f, 1e-4f);
    EXPECT_NEAR(out[14], -102.04f, 1e-2f);
}

// Depth format choice, table-driven over what the adapter is said to support.
struct DepthCase {
    std::uint16_t bits;
    bool d24s8;
    bool matches;
    bool d32;
    Format expected;
};

DepthCase currentDepthCase;
bool caseSupports(Format f) {
    return (f == Format::D24S8 && currentDepthCase.d24s8) ||
           (f == Format::D32 && currentDepthCase.d32);
}
bool caseMatches(Format, Format) {
    return currentDepthCase.matches;
}
bool neverAsked(Format) {
    ADD_FAILURE() << "16-bit modes check nothing";
    return false;
}

TEST(ChooseDepthFormat, FollowsTheAdaptersCapabilities) {
    const DepthCase cases[] = {
        {32, true, true, true, Format::D24S8},  {32, true, false, true, Format::D24X8},
        {32, false, true, true, Format::D32},   {32, false, false, false, Format::D16},
        {24, true, true, false, Format::D24S8},
    };
    for (const DepthCase& c : cases) {
        currentDepthCase = c;
        EXPECT_EQ(
            D3DRenderWindow::chooseDepthFormat(c.bits, Format::A8R8G8B8, caseSupports, caseMatches),
            c.expected)
            << c.bits << " " << c.d24s8 << c.matches << c.d32;
    }
    EXPECT_EQ(D3DRenderWindow::chooseDepthFormat(16, Format::R5G6B5, neverAsked, caseMatches),
              Format::D16);
}

class RenderSystemTest : public testing::Test {
  protected:
    void SetUp() override {
        window_ =
            system_.createWindow("RenderSystemTest", {.width = 64, .height = 48, .x = 3, .y = 4});
        ASSERT_NE(window_, nullptr);
        device_ = window_->getDevice().device;
        ASSERT_NE(device_, nullptr);
    }

    D3DRenderSystem system_;
    D3DRenderWindow* window_ = nullptr;
    Device* device_ = nullptr;
};

TEST_F(RenderSystemTest, NewWindowKeepsItsMetricsAndStartsWithLightingOff) {
    std::uint16_t width = 0, height = 0, bits = 0;
    std::int16_t x = 0, y = 0;
    window_->getMetrics(width, height, bits, x, y);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(window_->isFullscreen());
    EXPECT_TRUE(window_->isActive());
    EXPECT_TRUE(window_->isDeviceReady());
    EXPECT_EQ(window_->getTitle(), "RenderSystemTest");
    EXPECT_EQ(window_->getDevice().kind, 1u);
    EXPECT_TRUE(system_.areStatesApplied());
    EXPECT_EQ(device_->renderState(RenderState::Lighting), 0u);
    const PresentParameters& p = window_->getPresentParameters();
    EXPECT_EQ(p.backBufferFormat, Format::A8R8G8B8);
    EXPECT_EQ(p.autoDepthStencilFormat, Format::D24S8) << "the heads-up display needs stencil";
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.fullScreenRefreshRate, 0);
    EXPECT_EQ(system_.getName(), "Direct3D Rendering Subsystem");
}

TEST_F(RenderSystemTest, SecondWindowIsRefusedUntilTheFirstIsReleased) {
    EXPECT_EQ(system_.createWindow("Other", {.width = 64, .height = 48}), nullptr);
    EXPECT_EQ(system_.getWindow(), window_);
    EXPECT_EQ(window_->getDevice().device, device_);

    system_.releaseWindow();
    EXPECT_EQ(system_.getWindow(), nullptr);
    EXPECT_FALSE(system_.areStatesApplied());
    D3DRenderWindow* again = system_.createWindow("Again", {.width = 32, .height = 32, .bits = 16});
    ASSERT_NE(again, nullptr);
    Device* device = again->getDevice().device;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->renderState(RenderState::Lighting), 0u);
    const PresentParameters& p = again->getPresentParameters();
    EXPECT_EQ(p.backBufferFormat, Format::R5G6B5);
    EXPECT_EQ(p.autoDepthStencilFormat, Format::D16);
}

// The render system's presenting reaches the device as set, and only full
// screen asks the display for its refresh rate.
TEST(RenderSystemPresenting, OnTheRetraceAsSetAndTheRefreshRateInFullScreen) {
    struct Case {
        const char* name;
        std::uint8_t vsync;
        bool fullscreen;
        int refreshRate;
    };
    for (const Case& c :
         {Case{"window on the retrace", 1, false, 0}, Case{"window at once", 0, false, 0},
          Case{"full screen at once", 0, true, 75},
          Case{"full screen on the retrace", 1, true, 75}}) {
        D3DRenderSystem system;
        system.setVsync(c.vsync);
        D3DRenderWindow* window = system.createWindow(
            "Presenting", {.width = 64, .height = 48, .fullscreen = c.fullscreen});
        ASSERT_NE(window, nullptr) << c.name;
        const PresentParameters& p = window->getPresentParameters();
        EXPECT_EQ(p.presentOnRetrace, c.vsync != 0) << c.name;
        EXPECT_EQ(p.fullScreenRefreshRate, c.refreshRate) << c.name;
        EXPECT_EQ(p.windowed, !c.fullscreen) << c.name;
        EXPECT_EQ(window->isFullscreen(), c.fullscreen) << c.name;
    }
}

struct ColourCase {
    float r, g, b, a;
    std::uint32_t packed;
};

TEST_F(RenderSystemTest, ClearColourPacksTruncatedBytesAndClearFillsWithIt) {
    const ColourCase cases[] = {
        {0.5f, 0.6f, 1.0f, 0.0f, 0x007F99FF},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFF},
        {1.5f, 0.0f, 0.0f, 1.0f, 0xFF7E0000},  // 382 keeps its low byte
        {0.0f, 0.0f, 0.0f, 1.0f, 0xFF000000},
    };
    for (const ColourCase& c : cases) {
        system_.setClearColour(c.r, c.g, c.b, c.a);
        EXPECT_EQ(window_->getClearColour(), c.packed) << c.r << " " << c.g << " " << c.b;
    }
    system_.setClearColour(0.5f, 0.6f, 1.0f, 0.0f);
    window_->clear();
    std::vector<std::uint8_t> frame;
    int width = 0, height = 0;
    device_->readBackBuffer(frame, width, height);
    ASSERT_EQ(width, 64);
    EXPECT_EQ(frame[0], 127);
    EXPECT_EQ(frame[1], 153);
    EXPECT_EQ(frame[2], 255);
}

struct StateCase {
    const char* call;
    void (*apply)(RenderSystem&);
    RenderState state;
    std::uint32_t expected;
};

TEST_F(RenderSystemTest, SettingsReachTheDeviceAsItsValues) {
    const StateCase cases[] = {
        {"cull none", [](RenderSystem& s) { s.setCullMode(CullNone); }, RenderState::CullMode,
         cull::None},
        {"cull cw", [](RenderSystem& s) { s.setCullMode(CullClockwise); }, RenderState::CullMode,
         cull::Clockwise},
        {"cull ccw", [](RenderSystem& s) { s.setCullMode(CullCounterClockwise); },
         RenderState::CullMode, cull::CounterClockwise},
        {"fill 1", [](RenderSystem& s) { s.setFillMode(1); }, RenderState::FillMode,
         fill::Wireframe},
        {"fill 0", [](RenderSystem& s) { s.setFillMode(0); }, RenderState::FillMode, fill::Solid},
        {"fill 2", [](RenderSystem& s) { s.setFillMode(2); }, RenderState::FillMode, fill::Solid},
        {"fill 9", [](RenderSystem& s) { s.setFillMode(9); }, RenderState::FillMode, fill::Solid},
        {"depth never", [](RenderSystem& s) { s.setDepthFunction(DepthNever); }, RenderState::ZFunc,
         compare::Never},
        {"depth less-equal", [](RenderSystem& s) { s.setDepthFunction(DepthLessEqual); },
         RenderState::ZFunc, compare::LessEqual},
        {"depth always", [](RenderSystem& s) { s.setDepthFunction(DepthAlways); },
         RenderState::ZFunc, compare::Always},
        {"blend 5", [](RenderSystem& s) { s.setRenderFlag(AlphaBlend, 5); },
         RenderState::AlphaBlendEnable, 5},
        {"blend 0", [](RenderSystem& s) { s.setRenderFlag(AlphaBlend, 0); },
         RenderState::AlphaBlendEnable, 0},
        {"depth test 5", [](RenderSystem& s) { s.setRenderFlag(DepthTest, 5); },
         RenderState::ZEnable, 1},
        {"depth test 0", [](RenderSystem& s) { s.setRenderFlag(DepthTest, 0); },
         RenderState::ZEnable, 0},
    };
    for (const StateCase& c : cases) {
        c.apply(system_);
        EXPECT_EQ(device_->renderState(c.state), c.expected) << c.call;
    }

    // Another flag changes nothing at all.
    const DrawState before = device_->captureDrawState();
    system_.setRenderFlag(2, 1);
    system_.setRenderFlag(-1, 1);
    EXPECT_EQ(device_->captureDrawState().renderStates, before.renderStates);
}

TEST_F(RenderSystemTest, SetViewMirrorsTheCameraMatrixInZ) {
    // A rigid camera matrix: a turn about an oblique axis and a translation.
    Matrix4 camera;
    camera.setRotation(Quaternion(Vector3(0.3f, 0.8f, -0.5f), 0.9f));
    camera[12] = 12.0f;
    camera[13] = -7.0f;
    camera[14] = 30.0f;
    system_.setView(camera);
    float view[16];
    ASSERT_EQ(device_->getTransform(TransformState::View, view), deviceOk);
    // S*M*S with S = diag(1, 1, -1, 1) flips the sign of every element in row 2 or
    // column 2, but not both.
    const float sign[4] = {1, 1, -1, 1};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(view[row * 4 + column], sign[row] * sign[column] * camera[row * 4 + column],
                        1e-5f)
                << row << "," << column;
        }
    }

    Matrix4 projection;
    system_.makeProjection(projection, 45, 4.0f / 3.0f, 100.0f, 5000.0f);
    system_.setProjection(projection);
    float stored[16];
    device_->getTransform(TransformState::Projection, stored);
    EXPECT_EQ(std::vector<float>(stored, stored + 16),
              std::vector<float>(projection.m, projection.m + 16));
}

TEST(MakeView, MirrorsTheOrientationAndTranslatesTheEye) {
    D3DRenderSystem system;
    const Quaternion q(Vector3(0.0f, 1.0f, 0.0f), 0.5f);
    Matrix4 view;
    system.makeView(view, Vector3(1.0f, 2.0f, 3.0f), q);
    Matrix4 expected;
    expected.setRotation(Quaternion(q.x, q.y, -q.z, q.w));
    expected.translate(-1.0f, -2.0f, 3.0f);
    EXPECT_EQ(view, expected);
}

// What the window's paint handling hands a playing video.
class RecordingVideo : public WindowlessVideoControl {
  public:
    void repaintVideo(WindowHandle window, DeviceContext* context) override {
        repaintedWindow = window;
        repaintContext = context;
    }
    void displayModeChanged() override { ++modeChanges; }

    WindowHandle repaintedWindow = nullptr;
    DeviceContext* repaintContext = nullptr;
    int modeChanges = 0;
};

TEST_F(RenderSystemTest, WindowProcedureTracksFocusSizingAndTheVideo) {
    const WindowHandle handle = window_->getWindowHandle();
    auto send = [&](std::uint32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0) {
        return D3DRenderWindow::windowProcedure(handle, message, wParam, lParam);
    };
    send(msg::Size, sizeType::Minimized);
    EXPECT_FALSE(window_->isActive());
    send(msg::Size, sizeType::Restored);
    EXPECT_TRUE(window_->isActive());
    send(msg::Size, sizeType::MaxHide);
    EXPECT_FALSE(window_->isActive());
    send(msg::Activate, 0x10001);
    EXPECT_TRUE(window_->isActive());
    send(msg::Activate, 0x10000);  // only the low word counts
    EXPECT_FALSE(window_->isActive());

    send(msg::EnterSizeMove);
    EXPECT_FALSE(window_->isDeviceReady());
    send(msg::ExitSizeMove);
    EXPECT_TRUE(window_->isDeviceReady());

    MinMaxInfo limits;
    send(msg::GetMinMaxInfo, 0, reinterpret_cast<std::int64_t>(&limits));
    EXPECT_EQ(limits.minTrackWidth, 160);
    EXPECT_EQ(limits.minTrackHeight, 120);
    EXPECT_EQ(send(msg::SysCommand, sysCommand::ScreenSave), 0);
    EXPECT_EQ(send(msg::SysCommand, sysCommand::MonitorPower), 0);

    RecordingVideo video;
    D3DRenderWindow::setVideoControl(&video);
    send(msg::Paint);
    send(msg::DisplayChange);
    D3DRenderWindow::setVideoControl(nullptr);
    EXPECT_EQ(video.repaintedWindow, handle);
    EXPECT_NE(video.repaintContext, nullptr);
    EXPECT_EQ(video.modeChanges, 1);
    // The context went back: a second caller gets it too.
    Surface* backBuffer = nullptr;
    DeviceContext* context = nullptr;
    ASSERT_EQ(device_->getRenderTarget(0, &backBuffer), deviceOk);
    EXPECT_EQ(backBuffer->getDC(&context), deviceOk);
    EXPECT_EQ(backBuffer->releaseDC(context), deviceOk);
}

// Counts the presents the window's own message handling asks for, without
// showing them: the decision is the window's, the showing the device's.
class CountingWindow : public D3DRenderWindow {
  public:
    void present() override { ++presents; }
    int presents = 0;
};

TEST(RenderWindowPaint, PresentsOnlyWhileActiveAndNotBeingDragged) {
    CountingWindow window;
    window.create("PaintTest", {.width = 64, .height = 48}, {});
    ASSERT_NE(window.getDevice().device, nullptr);
    struct Step {
        const char* what;
        std::uint32_t message;  // 0: paint with nothing before it
        std::uint64_t wParam;
        bool presents;
    };
    const Step steps[] = {
        {"fresh window", 0, 0, true},
        {"drag starts", msg::EnterSizeMove, 0, false},
        {"drag ends", msg::ExitSizeMove, 0, true},
        {"minimised", msg::Size, sizeType::Minimized, false},
        {"restored", msg::Size, sizeType::Restored, true},
    };
    for (const Step& step : steps) {
        if (step.message != 0) {
            D3DRenderWindow::windowProcedure(window.getWindowHandle(), step.message, step.wParam,
                                             0);
        }
        const int before = window.presents;
        D3DRenderWindow::windowProcedure(window.getWindowHandle(), msg::Paint, 0, 0);
        EXPECT_EQ(window.presents - before, step.presents ? 1 : 0) << step.what;
    }
}

TEST_F(RenderSystemTest, ClosingPostsQuitOnceAndLeavesAnInertDevice) {
    // A queue that never empties stops each drain at a thousand messages.
    Message message;
    for (int taken = 0; taken < 1000 && peekMessage(message); ++taken) {
    }
    EXPECT_EQ(D3DRenderWindow::windowProcedure(window_->getWindowHandle(), msg::Close, 0, 0), 0);
    int quits = 0;
    for (int taken = 0; taken < 1000 && peekMessage(message); ++taken) {
        quits += message.message == msg::Quit ? 1 : 0;
    }
    EXPECT_EQ(quits, 1);
    // Whoever still holds the device may call it; nothing is drawn.
    EXPECT_EQ(window_->getDevice().device, device_);
    EXPECT_FALSE(device_->isLive());
    window_->clear();
    window_->present();
    EXPECT_NE(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 1), deviceOk);
    system_.releaseWindow();
    EXPECT_EQ(system_.getWindow(), nullptr);
}

TEST(RenderWindowFailure, WithoutADeviceTheWindowSkipsAllDrawing) {
    D3DRenderSystem system;
    // Wider than any back buffer the device makes.
    D3DRenderWindow* window = system.createWindow("NoDevice", {.width = 9000, .height = 16});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getDevice().device, nullptr);
    EXPECT_FALSE(window->isDeviceReady());
    EXPECT_TRUE(system.areStatesApplied());
    system.setCullMode(CullNone);
    system.setRenderFlag(AlphaBlend, 1);
    system.setView(Matrix4());
    system.setClearColour(1.0f, 0.0f, 0.0f, 1.0f);
    window->clear();
    window->present();
    window->update();
    EXPECT_EQ(window->getClearColour(), 0xFFFF0000u);
}

// A fresh process each: one that has drawn already would exit through the
// leak check. A failure never ends the process as a success would.
TEST(RenderWindowFailure, ATakenClassOrNoVideoEndsTheProcessWithItsMessageAndCode1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            registerWindowClass("Taken", defaultWindowProcedure, "");
            D3DRenderSystem system;
            system.createWindow("Taken", {.width = 64, .height = 48});
        },
        testing::ExitedWithCode(1), "Error: Failed To Register The Window Class");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            D3DRenderSystem system;
            system.createWindow("NoVideo", {.width = 64, .height = 48});
        },
        testing::ExitedWithCode(1), "Error: Window Creation Error 2");
}

}  // namespace
