#include "media/intro_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/application.h"
#include "media/sound_engine.h"
#include "platform/d3d9/device.h"
#include "platform/dshow/video_player.h"
#include "platform/win32/clock.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"
#include "render/d3d_render_system.h"
#include "support/test_video.h"
#include "ui/pixel_fixture.h"

namespace {

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t white = 0xFFFFFF;
const std::vector<ColourStretch> redThenGreen = {{red, 0.5}, {green, 0.5}};

// Points just inside and just outside the middle half of 1024 by 768, which
// runs from (256, 192) to (768, 576).
const int inside[][2] = {{258, 194}, {765, 194}, {258, 573}, {765, 573}, {512, 384}};
const int outside[][2] = {{253, 384}, {770, 384}, {512, 189}, {512, 579}, {0, 0}, {1023, 767}};

struct Picture {
    double clock;
    pixels::Frame frame;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The pictures' times are patched so that they lie 100 s apart, as a damaged
// header would have them.
std::vector<std::uint8_t> withPicturesFarApart(std::vector<std::uint8_t> bytes) {
    for (std::size_t at = 0; at + 40 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "strh", 4) == 0 &&
            std::memcmp(&bytes[at + 8], "vids", 4) == 0) {
            const std::uint32_t scale = 100;
            const std::uint32_t rate = 1;
            std::memcpy(&bytes[at + 8 + 20], &scale, 4);
            std::memcpy(&bytes[at + 8 + 24], &rate, 4);
            return bytes;
        }
    }
    ADD_FAILURE() << "the test video has no picture stream header";
    return bytes;
}

// Every picture's data zeroed, so that no picture decodes though the file reads.
std::vector<std::uint8_t> withPicturesZeroed(std::vector<std::uint8_t> bytes) {
    int zeroed = 0;
    for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "00dc", 4) == 0) {
            std::uint32_t size = 0;
            std::memcpy(&size, &bytes[at + 4], 4);
            if (at + 8 + size <= bytes.size()) {
                std::fill_n(bytes.begin() + std::ptrdiff_t(at + 8), size, 0);
                ++zeroed;
            }
        }
    }
    EXPECT_GT(zeroed, 0);
    return bytes;
}

// A 1024 by 768 window with the intro's rectangle, on the scripted clock unless a
// test leaves it, in a folder of its own.
class IntroVideoTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(enterScriptedMode(InputScript{}, 1.0 / 60.0, 1000.0));
        window_ = renderSystem_.createWindow("Intro", {.width = 1024, .height = 768});
        ASSERT_NE(device(), nullptr);
        setVideoPictureObserver([this](Device& device) {
            Picture picture{virtualClockSeconds(), {}};
            device.readBackBuffer(picture.frame.rgba, picture.frame.width, picture.frame.height);
            pictures_.push_back(std::move(picture));
        });
    }
    void TearDown() override {
        setVideoPictureObserver(nullptr);
        video_.shutdown();
        leaveScriptedMode();
    }

    Device* device() const { return window_ ? window_->getDevice().device : nullptr; }
    WindowHandle handle() const { return window_->getWindowHandle(); }

    // Plays the file as the application does; the seconds the wait took on the clock.
    double play(const std::string& file, bool& played) {
        EXPECT_TRUE(video_.init(handle(), introRectangle(1024, 768)));
        played = video_.play(file);
        const double before = virtualClockSeconds();
        video_.waitForCompletion();
        const double waited = virtualClockSeconds() - before;
        video_.shutdown();
        return waited;
    }

    pixels::WorkingFolder folder_{"keelar_intro_video"};
    // Made first, as in the game: the video's sound plays through it.
    SoundEngine sound_;
    D3DRenderSystem renderSystem_;
    D3DRenderWindow* window_ = nullptr;
    IntroVideo video_;
    std::vector<Picture> pictures_;
};

TEST_F(IntroVideoTest, ShowsEachPictureInTheMiddleHalfWithBlackAroundIt) {
    writeBytes("Intro.avi", colourVideo(redThenGreen));
    // Whatever was drawn before the video must not show around it.
    device()->clear(clearTarget, 0xFFFFFFFF, 1.0f, 0);
    bool played = false;
    const double waited = play("Intro.avi", played);
    ASSERT_TRUE(played);

    ASSERT_FALSE(pictures_.empty());
    std::vector<std::uint32_t> order;
    for (const Picture& p : pictures_) {
        SCOPED_TRACE("picture at " + std::to_string(p.clock) + " s");
        const pixels::Rgb centre = p.frame.at(512, 384);
        const std::uint32_t colour = pixels::near(centre, pixels::rgbOf(red)) ? red : green;
        EXPECT_TRUE(pixels::near(centre, pixels::rgbOf(colour))) << centre;
        if (order.empty() || order.back() != colour) {
            order.push_back(colour);
            // The second colour starts at half a second into the video.
            EXPECT_NEAR(p.clock, colour == red ? 0.0 : 0.5, 0.05);
        }
        for (const auto& [x, y] : inside) {
            EXPECT_TRUE(pixels::near(p.frame.at(x, y), centre)) << x << "," << y;
        }
        for (const auto& [x, y] : outside) {
            EXPECT_TRUE(pixels::near(p.frame.at(x, y), {0, 0, 0})) << x << "," << y;
        }
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{red, green}));
    EXPECT_GE(waited, lengthOf(redThenGreen));
    EXPECT_LT(waited, lengthOf(redThenGreen) + 0.1);
}

// What the window's paint finds while the video holds its windowless control,
// and after it has let go.
TEST_F(IntroVideoTest, WindowPaintsRedrawThePictureOnlyWhileTheVideoIsHeld) {
    writeBytes("Intro.avi", colourVideo({{green, 0.3}}));
    ASSERT_TRUE(video_.init(handle(), introRectangle(1024, 768)));
    ASSERT_TRUE(video_.play("Intro.avi"));
    video_.waitForCompletion();
    auto paintedCentre = [this] {
        device()->clear(clearTarget, 0xFF000000, 1.0f, 0);
        D3DRenderWindow::windowProcedure(handle(), msg::Paint, 0, 0);
        pixels::Frame frame;
        device()->readBackBuffer(frame.rgba, frame.width, frame.height);
        return frame.at(512, 384);
    };
    EXPECT_TRUE(pixels::near(paintedCentre(), pixels::rgbOf(green))) << paintedCentre();
    video_.shutdown();
    EXPECT_TRUE(pixels::near(paintedCentre(), {0, 0, 0})) << paintedCentre();
}

// Destroyed after its shutdown, the player leaves nothing of itself with the
// window: a paint then reaches no repaint hook.
TEST_F(IntroVideoTest, AfterShutdownTheWindowHoldsNoRepaintHook) {
    writeBytes("Intro.avi", colourVideo({{green, 0.3}}));
    alignas(IntroVideo) std::byte storage[sizeof(IntroVideo)];
    auto* video = new (storage) IntroVideo;
    ASSERT_TRUE(video->init(handle(), introRectangle(1024, 768)));
    ASSERT_TRUE(video->play("Intro.avi"));
    video->waitForCompletion();
    video->shutdown();
    video->~IntroVideo();
    // A hook left behind would call through what is now nothing, and crash.
    std::memset(storage, 0, sizeof storage);
    device()->clear(clearTarget, 0xFF000000, 1.0f, 0);
    D3DRenderWindow::windowProcedure(handle(), msg::Paint, 0, 0);
    pixels::Frame frame;
    device()->readBackBuffer(frame.rgba, frame.width, frame.height);
    EXPECT_TRUE(pixels::near(frame.at(512, 384), {0, 0, 0})) << frame.at(512, 384);
}

// The player's own loop, driven one look at the clock a call. Past the reads a
// pass gets free, every read of the scripted counter moves the clock one poll
// step, so each call sees the clock as the test saw it before the call, counted
// from the first call. Pictures at 8 a second are due on whole poll steps: each
// must show in the very call that reaches its time, and a silent video ends
// only once its last picture has had its eighth of a second.
TEST_F(IntroVideoTest, EachPictureShowsAtItsTimeAndTheLastOneHasItsTimeToo) {
    const std::uint32_t colours[] = {red, green, blue, white};
    std::vector<ColourStretch> stretches;
    for (std::uint32_t colour : colours) {
        stretches.push_back({colour, 0.125});
    }
    writeBytes("Intro.avi", colourVideo(stretches, {.framesPerSecond = 8, .sampleRate = 0}));
    VideoRenderer renderer(*device());
    ASSERT_TRUE(renderer.setVideoPosition({256, 192, 768, 576}));
    VideoGraph graph;
    graph.addRenderer(&renderer);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(graph.renderFile("Intro.avi"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a video made without sound";
    graph.run();
    for (int i = 0; i <= scriptedFreePollsPerPass; ++i) {
        performanceCounter();
    }
    const double start = virtualClockSeconds();
    std::vector<double> shownAt;
    double completeAt = -1.0;
    for (int call = 0; call < 5000 && completeAt < 0.0; ++call) {
        const double now = virtualClockSeconds() - start;
        const std::size_t before = pictures_.size();
        if (graph.getEvent(0) == VideoEvent::Complete) {
            completeAt = now;
        }
        if (pictures_.size() > before) {
            shownAt.push_back(now);
        }
    }
    ASSERT_EQ(shownAt.size(), std::size(colours));
    for (std::size_t i = 0; i < shownAt.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        EXPECT_NEAR(shownAt[i], 0.125 * double(i), 1e-6);
        EXPECT_TRUE(pixels::near(pictures_[i].frame.at(512, 384), pixels::rgbOf(colours[i])))
            << pictures_[i].frame.at(512, 384);
    }
    EXPECT_NEAR(completeAt, 0.5, 1e-6);
}

// "plays silent" names a sound track the player cannot play, never a video
// made without one; every rate an audio device takes plays.
TEST_F(IntroVideoTest, OnlyASoundTrackThatCannotPlayIsSaidToPlaySilent) {
    const struct {
        const char* name;
        int sampleRate;
        const char* says;
    } cases[] = {
        {"no sound track", 0, nullptr},        {"8 kHz", 8000, nullptr},
        {"192 kHz", 192000, nullptr},          {"4 kHz", 4000, "rate of 4000"},
        {"384 kHz", 384000, "rate of 384000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("Intro.avi", colourVideo({{green, 0.3}}, {.sampleRate = c.sampleRate}));
        pictures_.clear();
        testing::internal::CaptureStderr();
        bool played = false;
        const double waited = play("Intro.avi", played);
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(played);
        EXPECT_FALSE(pictures_.empty());
        EXPECT_GE(waited, 0.3);
        if (c.says != nullptr) {
            ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_NE(lines[0].find("Intro.avi: video plays silent"), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        }
    }
}

// Every damaged or missing file goes on to the menu within two seconds, with
// one line naming the file. The cut and the far-apart files still show
// what they have; the cut one never waits for the length its header gives.
TEST_F(IntroVideoTest, BadFilesEndTheWaitWithinTwoSecondsAndSayWhy) {
    const std::vector<std::uint8_t> good = colourVideo({{red, 1.0}, {green, 3.0}});
    struct Case {
        const char* name;
        bool present;
        std::vector<std::uint8_t> bytes;
        bool plays;
        bool shows;
        double longestWait;
        const char* says;
    };
    const Case cases[] = {
        {"missing", false, {}, false, false, 0.0, "no such file"},
        {"empty", true, {}, false, false, 0.0, "not an AVI file"},
        {"text", true, {'h', 'e', 'l', 'l', 'o'}, false, false, 0.0, "not an AVI file"},
        {"header cut",
         true,
         {good.begin(), good.begin() + 300},
         false,
         false,
         0.0,
         "not an AVI file"},
        {"cut short",
         true,
         {good.begin(), good.begin() + good.size() / 4},
         true,
         true,
         2.0,
         nullptr},
        // The sound still plays its four seconds.
        {"pictures zeroed", true, withPicturesZeroed(good), true, false, 4.0 + 0.1, "no picture"},
        // Sound runs for four seconds; the second picture would come after 100.
        {"pictures far apart", true, withPicturesFarApart(good), true, true, 4.0 + 2.0 + 0.1,
         "stopped playing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("Intro.avi");
        if (c.present) {
            writeBytes("Intro.avi", c.bytes);
        }
        pictures_.clear();
        testing::internal::CaptureStderr();
        bool played = false;
        const double waited = play("Intro.avi", played);
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
        EXPECT_EQ(played, c.plays);
        EXPECT_LE(waited, c.longestWait);
        EXPECT_EQ(!pictures_.empty(), c.shows) << pictures_.size() << " pictures";
        if (c.says != nullptr) {
            ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_NE(lines[0].find("Intro.avi: "), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        }
    }
}

TEST_F(IntroVideoTest, FindsTheFileWhateverTheCaseOfItsName) {
    writeBytes("intro.AVI", colourVideo(redThenGreen));
    bool played = false;
    play("Intro.avi", played);
    EXPECT_TRUE(played);
    EXPECT_FALSE(pictures_.empty());
}

TEST_F(IntroVideoTest, WithoutInitNothingPlaysAndTheWaitReturnsAtOnce) {
    writeBytes("Intro.avi", colourVideo(redThenGreen));
    EXPECT_FALSE(video_.init(nullptr, introRectangle(1024, 768)));
    EXPECT_FALSE(video_.isReady());
    EXPECT_FALSE(video_.play("Intro.avi"));
    const double before = virtualClockSeconds();
    video_.waitForCompletion();
    EXPECT_EQ(virtualClockSeconds(), before);
    EXPECT_TRUE(pictures_.empty());
}

// On the machine's clock the wait sleeps its way through the video instead
// of returning early. The upper bound only catches a wait in the wrong unit:
// a busy machine may decode slowly, so it must not be tight.
TEST_F(IntroVideoTest, OnTheMachinesClockTheWaitLastsTheVideo) {
    leaveScriptedMode();
    writeBytes("Intro.avi", colourVideo({{red, 0.6}}));
    ASSERT_TRUE(video_.init(handle(), introRectangle(1024, 768)));
    ASSERT_TRUE(video_.play("Intro.avi"));
    const auto start = std::chrono::steady_clock::now();
    video_.waitForCompletion();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), 0.55);
    EXPECT_LT(waited.count(), 30.0);
    EXPECT_FALSE(pictures_.empty());
}

}  // namespace
