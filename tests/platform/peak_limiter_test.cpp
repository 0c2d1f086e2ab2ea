#include "platform/xact/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t rate = 48000;
constexpr std::uint32_t channels = 2;
constexpr std::uint32_t pass = rate / 100;

// The limiter as the mixer drives it: locked for a stereo float format, then
// handed the output pass by pass, in place.
class PeakLimiter : public testing::Test {
  protected:
    void SetUp() override {
        limiter_ = createPeakLimiter();
        format_.wFormatTag = FAUDIO_FORMAT_IEEE_FLOAT;
        format_.nChannels = channels;
        format_.nSamplesPerSec = rate;
        format_.wBitsPerSample = 32;
        format_.nBlockAlign = channels * 4;
        format_.nAvgBytesPerSec = rate * format_.nBlockAlign;
        const FAPOLockForProcessBufferParameters locked{&format_, pass};
        ASSERT_EQ(limiter_->LockForProcess(limiter_, 1, &locked, 1, &locked), 0u);
    }
    void TearDown() override {
        limiter_->UnlockForProcess(limiter_);
        limiter_->Release(limiter_);
    }

    // Interleaved frames through the limiter, a pass at a time.
    std::vector<float> run(std::vector<float> samples) {
        for (std::size_t at = 0; at < samples.size(); at += pass * channels) {
            FAPOProcessBufferParameters buffer{samples.data() + at, FAPO_BUFFER_VALID, pass};
            limiter_->Process(limiter_, 1, &buffer, 1, &buffer, 1);
        }
        return samples;
    }

    FAPO* limiter_ = nullptr;
    FAudioWaveFormatEx format_{};
};

std::vector<float> tone(double seconds, double peak, double hertz = 440.0) {
    std::vector<float> samples;
    for (std::uint32_t f = 0; f < std::uint32_t(seconds * rate); ++f) {
        const auto s = static_cast<float>(peak * std::sin(2 * M_PI * hertz * f / rate));
        samples.insert(samples.end(), {s, -s});
    }
    return samples;
}

float peakIn(const std::vector<float>& samples, double from, double seconds) {
    const auto first = std::size_t(from * rate) * channels;
    const auto last = std::min(samples.size(), std::size_t((from + seconds) * rate) * channels);
    float peak = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

TEST_F(PeakLimiter, SoundInsideTheCeilingComesOutUnchangedAfterTheLookAhead) {
    const std::vector<float> in = tone(0.5, 0.9);
    const std::vector<float> out = run(in);
    const std::size_t delay = peakLimiterDelay(rate) * channels;
    for (std::size_t i = 0; i < delay; ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
    }
    for (std::size_t i = delay; i < out.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], in[i - delay]) << i;
    }
}

// Sudden shots far beyond full scale over a quiet tone, as a dozen cannons
// firing at once: nothing comes out above the ceiling, the shots stay loud,
// and the tone is back at its own level soon after.
TEST_F(PeakLimiter, NoSumLeavesTheCeilingAndTheGainRecovers) {
    std::vector<float> in = tone(2.0, 0.2, 110.0);
    for (const double at : {0.3, 0.32, 0.5, 0.9}) {
        const std::vector<float> shot = tone(0.1, 6.0, 60.0);
        for (std::size_t i = 0; i < shot.size(); ++i) {
            in[std::size_t(at * rate) * channels + i] += shot[i];
        }
    }
    in[std::size_t(1.2 * rate) * channels] = 40.0f;  // one sample alone
    const std::vector<float> out = run(in);
    EXPECT_LE(peakIn(out, 0.0, 2.0), peakLimiterCeiling * (1.0f + 1e-6f));
    EXPECT_GT(peakIn(out, 0.3, 0.1), 0.9f * peakLimiterCeiling) << "the shots were squashed";
    EXPECT_NEAR(peakIn(out, 1.9, 0.1), 0.2f, 0.01f) << "the gain did not recover";
}

}  // namespace
