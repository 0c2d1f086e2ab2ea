#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "media/intro_video.h"
#include "render/d3d_render_system.h"
#include "support/test_video.h"
#include "ui/pixel_fixture.h"

namespace {

// Points SDL's audio at its disk driver for one test, which writes to a file
// what a sound card would play, at the pace a sound card would.
class DiskAudio {
  public:
    explicit DiskAudio(const std::string& file) : previous_(std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() {
        if (previous_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        }
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

  private:
    std::string previous_;
};

std::vector<std::int16_t> leftChannel(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        left.push_back(
            static_cast<std::int16_t>((std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i])));
    }
    return left;
}

// The sound track plays on the audio device: the tone comes out at its pitch
// and loudness, for as long as the video.
TEST(IntroSound, TheSoundTrackReachesTheAudioDevice) {
    pixels::WorkingFolder folder{"keelar_intro_sound"};
    const std::string played = (folder.path() / "played.raw").string();
    DiskAudio audio(played);
    const double hertz = 440.0;
    writeBytes("Intro.avi", colourVideo({{0x0000FF, 1.0}}, hertz));
    {
        D3DRenderSystem renderSystem(1);
        RenderWindow* window = renderSystem.createWindow("Intro", 640, 480, 32, 0, 0, 0, 1);
        IntroVideo video;
        ASSERT_TRUE(video.init(dynamic_cast<D3DRenderWindow*>(window)->getWindowHandle(),
                               introRectangle(640, 480)));
        ASSERT_TRUE(video.play("Intro.avi"));
        video.waitForCompletion();
        video.shutdown();
    }
    const std::vector<std::int16_t> left = leftChannel(played);
    std::size_t first = 0;
    while (first < left.size() && std::abs(left[first]) < 1000) {
        ++first;
    }
    std::size_t last = left.size();
    while (last > first && std::abs(left[last - 1]) < 1000) {
        --last;
    }
    const double seconds = double(last - first) / testVideoSampleRate;
    // The device is closed as the video ends, so the last of its buffer may be lost.
    ASSERT_GT(seconds, 0.5) << left.size() << " sample frames written";
    int crossings = 0;
    double power = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        crossings += i > first && (left[i - 1] < 0) != (left[i] < 0) ? 1 : 0;
        power += double(left[i]) * left[i];
    }
    EXPECT_NEAR(crossings / 2.0 / seconds, hertz, 5.0);
    const double expectedRms = 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(power / double(last - first)), expectedRms, expectedRms * 0.1);
}

}  // namespace
