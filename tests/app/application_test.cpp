#include "app/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_objects.h"
#include "formats/input_codes.h"
#include "game/game_world.h"
#include "media/sound_engine.h"
#include "platform/win32/messages.h"
#include "render/d3d_render_window.h"
#include "render/render_system.h"
#include "render/texture_manager.h"
#include "ui/pixel_fixture.h"

namespace {

// Presses queued keys one at a time: the front key reads as held for one
// pass, the next pass sees it up and it is gone.
struct KeyQueue {
    std::deque<int> keys;
    bool down = false;

    MenuInputSource source() {
        return {[this](int key) {
                    if (keys.empty() || keys.front() != key) {
                        return false;
                    }
                    if (!down) {
                        down = true;
                        return true;
                    }
                    keys.pop_front();
                    down = false;
                    return false;
                },
                [](int) { return 0u; },
                [](std::uint32_t, ControllerState*) { return ControllerNotConnected; }};
    }
};

constexpr std::uint32_t highlighted = 0xFFFF0000;
constexpr std::uint32_t normal = 0xFF400000;

class ApplicationTest : public testing::Test {
  protected:
    void SetUp() override {
        folder.texture("start_gameb.dds", highlighted);
        folder.texture("start_game.dds", normal);
    }
    void TearDown() override {
        application.reset();
        // The cache would keep textures of the device that just went.
        TextureManager::instance().releaseAll();
    }

    Application& start() {
        application = std::make_unique<Application>(keys.source());
        return *application;
    }
    void press(std::initializer_list<int> sequence) {
        keys.keys.insert(keys.keys.end(), sequence.begin(), sequence.end());
    }
    // Runs menu passes until the queued keys are used up, then one more pass.
    void runKeys(int limit = 100) {
        for (int i = 0; i < limit && !keys.keys.empty() && !application->isInGame() &&
                        !application->isQuitSet();
             ++i) {
            application->runPass();
        }
        application->runPass();
    }
    pixels::Rgb pixel(int x, int y) const {
        pixels::Frame frame;
        application->device()->readBackBuffer(frame.rgba, frame.width, frame.height);
        return frame.at(x, y);
    }

    pixels::WorkingFolder folder{"keelar_application"};
    KeyQueue keys;
    std::unique_ptr<Application> application;
};

TEST_F(ApplicationTest, StartsInTheMenuAt800By600Windowed) {
    Application& app = start();
    ASSERT_NE(app.window(), nullptr);
    ASSERT_NE(app.device(), nullptr);
    EXPECT_EQ(app.window()->getWidth(), 800);
    EXPECT_EQ(app.window()->getHeight(), 600);
    EXPECT_FALSE(app.window()->isFullscreen());
    EXPECT_EQ(app.window()->getTitle(), "Keelar v0.6b");
    EXPECT_FLOAT_EQ(app.aspect(), 800.0f / 600.0f);
    EXPECT_FALSE(app.isInGame());
    ASSERT_NE(app.menu(), nullptr);
    EXPECT_TRUE(app.menu()->isRunning());
}

TEST_F(ApplicationTest, TheMenuStartsWithTheCursorInTheMiddleOfTheWindow) {
    start();
    SDL_PumpEvents();
    int x = -1;
    int y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST_F(ApplicationTest, FirstPassDrawsTheMenuBeforeUpdatingIt) {
    Application& app = start();
    press({key::Down});
    app.runPass();
    EXPECT_EQ(app.menu()->selected(), 1) << "the pass updated the menu";
    EXPECT_TRUE(pixels::near(pixel(400, 460), pixels::rgbOf(highlighted)))
        << "the frame shows the menu as it was before the update: " << pixel(400, 460);
}

// Other window messages may still be queued ahead of the quit message, so the
// passes go on until one sees it; each pass holds Down to show its update.
TEST_F(ApplicationTest, PassThatSeesTheQuitMessageStillRendersAndUpdates) {
    Application& app = start();
    postQuitMessage(0);
    for (int pass = 0; pass < 50 && !app.isQuitSet(); ++pass) {
        const int before = app.menu()->selected();
        app.device()->clear(clearTarget, 0xFF00FF00, 1.0f, 0);
        press({key::Down});
        app.runPass();
        EXPECT_EQ(app.menu()->selected(), (before + 1) % 4) << "updated in pass " << pass;
    }
    ASSERT_TRUE(app.isQuitSet());
    EXPECT_TRUE(pixels::near(pixel(10, 10), {0, 0, 0})) << "rendered: " << pixel(10, 10);
    EXPECT_EQ(app.exitCode(), 0);
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheLoopWithCodeZero) {
    Application& app = start();
    D3DRenderWindow* window = app.window();
    ASSERT_NE(window, nullptr);
    dispatchMessage({window->getWindowHandle(), msg::Close, 0, 0});
    // The loop's own passes, counted: a quit that never comes fails here.
    for (int pass = 0; pass < 10 && !app.isQuitSet(); ++pass) {
        app.runPass();
    }
    EXPECT_TRUE(app.isQuitSet());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(app.gameWorld(), nullptr);
}

TEST_F(ApplicationTest, QuitFromTheMenuBuildsNoGameWorld) {
    Application& app = start();
    press({key::Up, key::Return, key::Down, key::Return});
    runKeys();
    EXPECT_TRUE(app.isQuitSet());
    EXPECT_FALSE(app.isInGame());
    EXPECT_EQ(app.gameWorld(), nullptr);
    app.shutdown();
    EXPECT_EQ(app.menu(), nullptr);
    EXPECT_EQ(app.renderSystem(), nullptr);
}

// What plays must not outlive what it plays over: the banks go before the
// menu, the game world and the render system.
TEST_F(ApplicationTest, ShutdownUnloadsTheSoundBanksBeforeAnythingElse) {
    namespace fs = std::filesystem;
    fs::create_directories("Audio");
    for (const char* bank : {"Keelar.xwb", "Keelar.xsb"}) {
        fs::copy_file(fs::path(KEELAR_GAME_PATH) / "Audio" / bank, fs::path("Audio") / bank);
    }
    struct Releases : PassObserver {
        std::vector<std::string> parts;
        std::vector<bool> banksLoaded;
        void releasing(const char* what) override {
            parts.push_back(what);
            banksLoaded.push_back(soundEngine().isLoaded());
        }
    } releases;
    Application& app = start();
    ASSERT_TRUE(soundEngine().isLoaded());
    app.setPassObserver(&releases);
    app.shutdown();
    app.setPassObserver(nullptr);
    EXPECT_FALSE(soundEngine().isLoaded());
    ASSERT_EQ(releases.parts, (std::vector<std::string>{"sound banks", "menu", "render system"}));
    EXPECT_TRUE(releases.banksLoaded[0]);
    EXPECT_FALSE(releases.banksLoaded[1]) << "the menu went with the banks still loaded";
    EXPECT_FALSE(releases.banksLoaded[2]) << "the render system went with the banks still loaded";
}

TEST_F(ApplicationTest, BothReadyStartsTheGameOnTheStartUpWindow) {
    Application& app = start();
    RenderWindow* startWindow = app.window();
    Device* startDevice = app.device();
    press({key::Return, 'U', key::Numpad3});
    runKeys();
    EXPECT_TRUE(app.isInGame());
    ASSERT_NE(app.gameWorld(), nullptr);
    EXPECT_EQ(app.window(), startWindow);
    EXPECT_EQ(app.device(), startDevice);
    EXPECT_EQ(app.currentWidth(), 800);
    EXPECT_FALSE(app.isFullscreen());
    ASSERT_NE(app.menu(), nullptr) << "the finished menu lives on, idle";
    EXPECT_FALSE(app.menu()->isRunning());
    app.runPass();
    EXPECT_FALSE(app.isQuitSet());
}

struct ModeCase {
    const char* name;
    std::vector<int> keys;  // from the options screen
    std::uint16_t width;
    std::uint16_t height;
    bool fullscreen;
    float aspect;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class ApplicationModes : public ApplicationTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ApplicationModes, ChosenModeRecreatesTheWindow) {
    const ModeCase& c = GetParam();
    Application& app = start();
    press({key::Down, key::Return});
    keys.keys.insert(keys.keys.end(), c.keys.begin(), c.keys.end());
    press({key::Escape, key::Return, 'U', key::Numpad3});
    runKeys();
    ASSERT_TRUE(app.isInGame());
    ASSERT_NE(app.window(), nullptr);
    EXPECT_EQ(app.window()->getWidth(), c.width);
    EXPECT_EQ(app.window()->getHeight(), c.height);
    EXPECT_EQ(app.window()->isFullscreen(), c.fullscreen);
    EXPECT_EQ(app.window()->getTitle(), "Keelar");
    EXPECT_EQ(app.currentWidth(), c.width);
    EXPECT_EQ(app.currentHeight(), c.height);
    EXPECT_FLOAT_EQ(app.aspect(), c.aspect);
    EXPECT_NE(app.gameWorld(), nullptr);
    EXPECT_NE(app.device(), nullptr);
}

// Options: item 1 resolution, item 2 video mode.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationModes,
    testing::Values(ModeCase{"FullScreen1024",
                             {key::Down, key::Return, key::Down, key::Return},
                             1024,
                             768,
                             true,
                             4.0f / 3.0f},
                    ModeCase{"Windowed1280By1024",
                             {key::Down, key::Return, key::Up, key::Return, key::Down, key::Down,
                              key::Return, key::Down, key::Return},
                             1280,
                             1024,
                             false,
                             1.25f},
                    ModeCase{"WindowedOnly",
                             {key::Down, key::Down, key::Return, key::Down, key::Return},
                             800,
                             600,
                             false,
                             4.0f / 3.0f}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

struct IntroCase {
    std::uint16_t width;
    std::uint16_t height;
    VideoRectangle expected;
};

TEST(IntroRectangle, IsTheMiddleHalfInWholeQuarters) {
    const IntroCase cases[] = {{800, 600, {200, 150, 600, 450}},
                               {1024, 768, {256, 192, 768, 576}},
                               {1283, 961, {320, 240, 960, 720}}};
    for (const IntroCase& c : cases) {
        const VideoRectangle r = introRectangle(c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left) << c.width;
        EXPECT_EQ(r.top, c.expected.top) << c.height;
        EXPECT_EQ(r.right, c.expected.right) << c.width;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.height;
    }
}

}  // namespace
