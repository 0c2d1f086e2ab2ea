#include "platform/win32/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/messages.h"

namespace {

std::vector<Message> received;

std::int64_t recordingProcedure(WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                std::int64_t lParam) {
    received.push_back(Message{window, message, wParam, lParam});
    if (message == msg::GetMinMaxInfo) {
        auto* limits = reinterpret_cast<MinMaxInfo*>(lParam);
        limits->minTrackWidth = 160;
        limits->minTrackHeight = 120;
    }
    return defaultWindowProcedure(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        received.clear();
        ASSERT_TRUE(registerWindowClass("WindowTest", recordingProcedure, "missing.ico"));
    }
    void TearDown() override { EXPECT_TRUE(unregisterWindowClass("WindowTest")); }

    WindowHandle open(int width = 800, int height = 600, bool fullscreen = false) {
        WindowDesc desc;
        desc.className = "WindowTest";
        desc.title = "Window test";
        desc.width = width;
        desc.height = height;
        desc.fullscreen = fullscreen;
        return createWindow(desc, &creationTag);
    }

    int creationTag = 0;
};

TEST_F(WindowTest, ClassNamesAreRegisteredOnce) {
    EXPECT_FALSE(registerWindowClass("WindowTest", recordingProcedure, ""));
    EXPECT_FALSE(unregisterWindowClass("NeverRegistered"));
    WindowDesc desc;
    desc.className = "NeverRegistered";
    EXPECT_EQ(createWindow(desc, nullptr), nullptr);
    EXPECT_NE(lastError(), 0u);
}

TEST_F(WindowTest, CreationDeliversCreateWithTheParameterAndGivesACoreContext) {
    WindowHandle window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, msg::Create);
    EXPECT_EQ(received[0].lParam, reinterpret_cast<std::int64_t>(&creationTag));

    ASSERT_TRUE(makeContextCurrent(window));
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    ASSERT_NE(glGetString(GL_RENDERER), nullptr);

    // The context draws: a cleared frame reads back in the clear colour.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    GLint stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    EXPECT_GE(stencilBits, 8);
    swapBuffers(window);
    // Nothing waits for a retrace offscreen, so the caller must pace itself.
    EXPECT_FALSE(setSwapInterval(1));
    EXPECT_TRUE(setSwapInterval(0));

    int width = 0, height = 0;
    drawableSize(window, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    destroyWindow(window);
}

TEST_F(WindowTest, EveryMenuDisplayModeOpensWindowedAndFullScreen) {
    const struct {
        int width, height;
    } modes[] = {{800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}};
    for (const auto& mode : modes) {
        for (const bool fullscreen : {false, true}) {
            SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) +
                         (fullscreen ? " full screen" : " windowed"));
            WindowHandle window = open(mode.width, mode.height, fullscreen);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(makeContextCurrent(window));
            int width = 0, height = 0;
            drawableSize(window, width, height);
            EXPECT_GT(width, 0);
            EXPECT_GT(height, 0);
            destroyWindow(window);
        }
    }
}

TEST_F(WindowTest, DestroyingTwiceIsHarmlessAndTheOldHandleIsDead) {
    WindowHandle window = open();
    ASSERT_NE(window, nullptr);
    int data = 7;
    setWindowUserData(window, &data);
    EXPECT_EQ(windowUserData(window), &data);

    destroyWindow(window);
    EXPECT_EQ(received.back().message, msg::Destroy);
    const std::size_t seen = received.size();
    destroyWindow(window);
    EXPECT_EQ(received.size(), seen);
    EXPECT_EQ(windowUserData(window), nullptr);
    EXPECT_FALSE(makeContextCurrent(window));

    // A message for the dead window is not delivered.
    EXPECT_EQ(dispatchMessage(Message{window, msg::Paint, 0, 0}), 0);
    EXPECT_EQ(received.size(), seen);
}

TEST_F(WindowTest, TheCursorIsCentredInTheWindowAndShownAsAsked) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{320, 240}}) {
        WindowHandle window = open(width, height);
        ASSERT_NE(window, nullptr);
        centreCursorInWindow(window);
        SDL_PumpEvents();
        int atX = -1, atY = -1;
        SDL_GetMouseState(&atX, &atY);
        EXPECT_EQ(atX, width / 2);
        EXPECT_EQ(atY, height / 2);
        destroyWindow(window);
    }
    showCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    showCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// SDL picks its offscreen driver by itself when there is no display.
TEST(WindowWithoutDisplay, StillOpensWithAContext) {
    // In a fresh child process, so video starts there from nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            registerWindowClass("Headless", defaultWindowProcedure, "");
            WindowDesc desc;
            desc.className = "Headless";
            WindowHandle window = createWindow(desc, nullptr);
            std::exit(window != nullptr && makeContextCurrent(window) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindowIcon, ABrokenOrMissingIconKeepsTheDefaultWithOneLineSayingWhy) {
    const std::string broken = ::testing::TempDir() + "broken.ico";
    std::ofstream(broken, std::ios::binary) << std::string("\0\0\1\0\1\0", 6);
    const std::string folder = ::testing::TempDir() + "folder.ico";
    std::filesystem::create_directories(folder);
    const std::string good = ::testing::TempDir() + "good.ico";
    {
        // One 1x1 opaque 32-bit bitmap entry with its mask row.
        const unsigned char file[] = {
            0,  0, 1, 0, 1, 0,                                      // directory
            1,  1, 0, 0, 1, 0, 32, 0, 48, 0, 0, 0,   22, 0, 0,  0,  // entry
            40, 0, 0, 0, 1, 0, 0,  0, 2,  0, 0, 0,   1,  0, 32, 0,  // header
            0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0,   0,  0, 0,  0,
            0,  0, 0, 0, 0, 0, 0,  0, 1,  2, 3, 255, 0,  0, 0,  0};  // pixel, mask
        std::ofstream(good, std::ios::binary)
            .write(reinterpret_cast<const char*>(file), sizeof file);
    }
    const struct {
        std::string path;
        const char* reason;  // null: no complaint expected
    } cases[] = {
        {"no-such-icon.ico", "cannot open"},    {broken, "truncated"}, {folder, "is a folder"},
        {"/dev/zero", "is not a regular file"}, {good, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(registerWindowClass("IconTest", defaultWindowProcedure, c.path));
        WindowDesc desc;
        desc.className = "IconTest";
        WindowHandle window = createWindow(desc, nullptr);
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(window, nullptr);
        destroyWindow(window);
        EXPECT_TRUE(unregisterWindowClass("IconTest"));
        if (c.reason == nullptr) {
            EXPECT_EQ(output, "");
        } else {
            EXPECT_NE(output.find(c.path), std::string::npos) << output;
            EXPECT_NE(output.find(c.reason), std::string::npos) << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        }
    }
}

}  // namespace
