#include "platform/xact/peak_limiter.h"

#include <FAPOBase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// How far the gain recovers towards unity each second, as a time constant.
constexpr double releaseSeconds = 0.15;

const FAPORegistrationProperties limiterProperties = {
    // A class id of this program's own.
    {0x6B65656C, 0x6172, 0x4C49, {0x4D, 0x49, 0x54, 0x45, 0x52, 0x30, 0x30, 0x31}},
    {'P', 'e', 'a', 'k', 'L', 'i', 'm', 'i', 't', 'e', 'r', 0},
    {0},
    1,
    0,
    FAPO_FLAG_CHANNELS_MUST_MATCH | FAPO_FLAG_FRAMERATE_MUST_MATCH |
        FAPO_FLAG_BITSPERSAMPLE_MUST_MATCH | FAPO_FLAG_BUFFERCOUNT_MUST_MATCH |
        FAPO_FLAG_INPLACE_SUPPORTED | FAPO_FLAG_INPLACE_REQUIRED,
    1,
    1,
    1,
    1,
};

struct Limiter {
    FAPOBase base;  // first, so the effect's pointer is the limiter's

    std::uint32_t channels = 0;
    std::uint32_t window = 0;      // look-ahead frames; the output is window - 1 frames late
    std::vector<float> delayed;    // window - 1 frames, interleaved
    std::vector<double> smallest;  // the last window sliding minima, for their mean
    double smallestSum = 0.0;
    // The gains each frame of the last window needs, as a queue of rising values.
    std::vector<std::uint64_t> minimumAt;
    std::vector<float> minimum;
    std::size_t minimumHead = 0, minimumCount = 0;
    std::uint64_t frame = 0;
    double gain = 1.0;
    double release = 0.0;  // the share of the way back to unity each frame

    void reset(std::uint32_t channelCount, std::uint32_t sampleRate) {
        channels = channelCount;
        window = peakLimiterDelay(sampleRate) + 1;
        delayed.assign(std::size_t(window - 1) * channels, 0.0f);
        smallest.assign(window, 1.0);
        smallestSum = window;
        minimumAt.assign(window + 1, 0);
        minimum.assign(window + 1, 1.0f);
        minimumHead = minimumCount = 0;
        frame = 0;
        gain = 1.0;
        release = 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    }

    // The least gain any of the last window frames needs.
    float slidingMinimum(float needed) {
        const std::size_t capacity = minimum.size();
        while (minimumCount > 0 && minimum[(minimumHead + minimumCount - 1) % capacity] >= needed) {
            --minimumCount;
        }
        const std::size_t tail = (minimumHead + minimumCount) % capacity;
        minimum[tail] = needed;
        minimumAt[tail] = frame;
        ++minimumCount;
        while (minimumAt[minimumHead] + window <= frame) {
            minimumHead = (minimumHead + 1) % capacity;
            --minimumCount;
        }
        return minimum[minimumHead];
    }

    void process(float* samples, std::uint32_t frames) {
        for (std::uint32_t f = 0; f < frames; ++f, ++frame) {
            float* in = samples + std::size_t(f) * channels;
            float peak = 0.0f;
            for (std::uint32_t c = 0; c < channels; ++c) {
                peak = std::max(peak, std::fabs(in[c]));
            }
            const float needed = peak > peakLimiterCeiling ? peakLimiterCeiling / peak : 1.0f;
            // The mean of the last window minima is at most what every frame
            // still in the delay needs, the oldest one included.
            const std::size_t slot = frame % window;
            const double least = slidingMinimum(needed);
            smallestSum += least - smallest[slot];
            smallest[slot] = least;
            const double ramp = smallestSum / window;
            gain = ramp < gain ? ramp : gain + (ramp - gain) * release;
            float* out = delayed.data() + (frame % (window - 1)) * channels;
            for (std::uint32_t c = 0; c < channels; ++c) {
                const float next = in[c];
                in[c] = static_cast<float>(out[c] * gain);
                out[c] = next;
            }
        }
    }
};

static_assert(std::is_standard_layout_v<Limiter>, "the effect's pointer is the limiter's");

std::uint32_t FAPOCALL lockForProcess(void* fapo, std::uint32_t inputCount,
                                      const FAPOLockForProcessBufferParameters* input,
                                      std::uint32_t outputCount,
                                      const FAPOLockForProcessBufferParameters* output) {
    auto* limiter = static_cast<Limiter*>(fapo);
    limiter->reset(input->pFormat->nChannels, input->pFormat->nSamplesPerSec);
    return FAPOBase_LockForProcess(&limiter->base, inputCount, input, outputCount, output);
}

void FAPOCALL process(void* fapo, std::uint32_t, const FAPOProcessBufferParameters* input,
                      std::uint32_t, FAPOProcessBufferParameters* output, std::int32_t enabled) {
    auto* limiter = static_cast<Limiter*>(fapo);
    auto* samples = static_cast<float*>(input->pBuffer);
    if (input->BufferFlags == FAPO_BUFFER_SILENT) {
        std::memset(samples, 0, sizeof(float) * input->ValidFrameCount * limiter->channels);
    }
    if (enabled) {
        // Silence goes through too: the delayed frames still come out.
        limiter->process(samples, input->ValidFrameCount);
    }
    output->BufferFlags = FAPO_BUFFER_VALID;
    output->ValidFrameCount = input->ValidFrameCount;
}

void FAPOCALL destroy(void* fapo) {
    auto* limiter = static_cast<Limiter*>(fapo);
    limiter->~Limiter();
    ::operator delete(limiter);
}

}  // namespace

FAPO* createPeakLimiter() {
    auto* limiter = new (::operator new(sizeof(Limiter))) Limiter();
    CreateFAPOBase(&limiter->base, &limiterProperties, nullptr, 0, 0);
    limiter->base.base.LockForProcess = &lockForProcess;
    limiter->base.base.Process = &process;
    limiter->base.Destructor = &destroy;
    return &limiter->base.base;
}
