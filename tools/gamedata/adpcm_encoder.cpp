#include "adpcm_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "output_file.h"

namespace {

// The format's seven predictors and how each code scales the step after it.
constexpr int coefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
constexpr int coefficient2[7] = {0, -256, 0, 64, 0, -208, -232};
constexpr int adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                768, 614, 512, 409, 307, 230, 230, 230};
constexpr int headerBytes = 7;
constexpr int smallestStep = 16;

struct Channel {
    int predictor = 0;
    int step = smallestStep;
    int sample1 = 0;  // the latest sample decoded
    int sample2 = 0;  // the one before
};

int clamp16(int value) {
    return std::clamp(value, -32768, 32767);
}

// One sample as a decoder will follow it: the code chosen and the state after.
std::uint8_t encodeSample(Channel& state, int sample) {
    const int predicted = (state.sample1 * coefficient1[state.predictor] +
                           state.sample2 * coefficient2[state.predictor]) /
                          256;
    const int difference = sample - predicted;
    const int rounded = difference >= 0 ? (difference + state.step / 2) / state.step
                                        : -((-difference + state.step / 2) / state.step);
    const int code = std::clamp(rounded, -8, 7);
    const auto nibble = static_cast<std::uint8_t>(code & 0x0F);
    state.sample2 = state.sample1;
    state.sample1 = clamp16(predicted + code * state.step);
    state.step = std::max(
        smallestStep,
        static_cast<int>(static_cast<std::int16_t>(adaptation[nibble] * state.step / 256)));
    return nibble;
}

// One channel's part of a block: its header's state, then its codes, chosen
// with the predictor that follows the samples most closely.
struct ChannelBlock {
    Channel start;
    std::vector<std::uint8_t> codes;
    std::vector<int> decoded;  // every frame of the block, the header's two first
};

ChannelBlock encodeChannelBlock(const std::vector<int>& samples) {
    ChannelBlock best;
    long long bestError = std::numeric_limits<long long>::max();
    for (int predictor = 0; predictor < 7; ++predictor) {
        Channel state;
        state.predictor = predictor;
        state.sample2 = samples[0];
        state.sample1 = samples[1];
        const int guess = std::abs(samples[2] - samples[1]) / 4;
        state.step = std::clamp(guess, smallestStep, 8192);
        ChannelBlock block{state, {}, {samples[0], samples[1]}};
        long long error = 0;
        for (std::size_t i = 2; i < samples.size(); ++i) {
            block.codes.push_back(encodeSample(state, samples[i]));
            block.decoded.push_back(state.sample1);
            const long long off = state.sample1 - samples[i];
            error += off * off;
        }
        if (error < bestError) {
            bestError = error;
            best = std::move(block);
        }
    }
    return best;
}

void putSample(std::vector<std::uint8_t>& out, int value) {
    put16(out, static_cast<std::uint16_t>(value));
}

}  // namespace

int adpcmBlockBytes(int channels) {
    return (headerBytes + (adpcmFramesPerBlock - 2) / 2) * channels;
}

std::vector<std::uint8_t> encodeAdpcm(const std::vector<std::int16_t>& samples, int channels,
                                      std::vector<std::int16_t>* decoded) {
    const std::size_t frames = samples.size() / std::size_t(channels);
    std::vector<std::uint8_t> out;
    if (decoded != nullptr) {
        decoded->clear();
    }
    for (std::size_t first = 0; first < frames; first += adpcmFramesPerBlock) {
        std::vector<ChannelBlock> blocks;
        for (int c = 0; c < channels; ++c) {
            std::vector<int> channel(adpcmFramesPerBlock, 0);
            for (std::size_t f = first; f < std::min(frames, first + adpcmFramesPerBlock); ++f) {
                channel[f - first] = samples[f * std::size_t(channels) + std::size_t(c)];
            }
            blocks.push_back(encodeChannelBlock(channel));
        }
        for (std::size_t f = first;
             decoded != nullptr && f < std::min(frames, first + adpcmFramesPerBlock); ++f) {
            for (const ChannelBlock& b : blocks) {
                decoded->push_back(static_cast<std::int16_t>(b.decoded[f - first]));
            }
        }
        // The header's fields, each for every channel in turn; the second
        // sample's field comes first.
        for (const ChannelBlock& b : blocks) {
            out.push_back(static_cast<std::uint8_t>(b.start.predictor));
        }
        for (const ChannelBlock& b : blocks) {
            putSample(out, b.start.step);
        }
        for (const ChannelBlock& b : blocks) {
            putSample(out, b.start.sample1);
        }
        for (const ChannelBlock& b : blocks) {
            putSample(out, b.start.sample2);
        }
        // Two codes a byte, the high nibble first: one channel's two samples,
        // or the left's and the right's.
        std::vector<std::uint8_t> codes;
        for (std::size_t i = 0; i < blocks[0].codes.size(); ++i) {
            for (const ChannelBlock& b : blocks) {
                codes.push_back(b.codes[i]);
            }
        }
        for (std::size_t i = 0; i < codes.size(); i += 2) {
            out.push_back(static_cast<std::uint8_t>(codes[i] << 4 | codes[i + 1]));
        }
    }
    return out;
}
