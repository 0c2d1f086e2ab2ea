#include "platform/dshow/sound_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/test_video.h"

namespace {

struct Read {
    bool opened = false;
    std::string error;
    int rate = 0;
    std::int64_t frames = 0;  // all the sound, in samples per channel
};

Read readAll(std::vector<std::uint8_t> bytes) {
    Read read;
    SoundReader reader;
    read.opened = reader.open(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                              read.error);
    if (!read.opened) {
        return read;
    }
    read.rate = reader.sampleRate();
    std::vector<std::int16_t> samples;
    for (ReadResult result; (result = reader.next(samples, 64)) != ReadResult::End;) {
        if (result == ReadResult::Frame) {
            read.frames += std::int64_t(samples.size() / SoundReader::channels);
        }
    }
    return read;
}

// The rate the header of the sound stream gives, patched as a damaged or
// careless writer would leave it, while the stream's own frames keep theirs.
std::vector<std::uint8_t> withHeaderRate(std::vector<std::uint8_t> bytes, std::uint32_t rate) {
    for (std::size_t at = 0; at + 16 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "strh", 4) == 0 &&
            std::memcmp(&bytes[at + 8], "auds", 4) == 0) {
            std::uint32_t size = 0;
            std::memcpy(&size, &bytes[at + 4], 4);
            const std::size_t format = at + 8 + size;  // the strf chunk that follows
            if (format + 16 <= bytes.size() && std::memcmp(&bytes[format], "strf", 4) == 0) {
                std::memcpy(&bytes[format + 12], &rate, 4);
                return bytes;
            }
        }
    }
    ADD_FAILURE() << "the test video has no sound format";
    return bytes;
}

// The rates an audio device plays run from 8 to 192 kHz, both included.
TEST(SoundReader, ReadsAllTheSoundAtEveryRateADevicePlaysAndRefusesTheRest) {
    const struct {
        int rate;
        bool opens;
    } cases[] = {{7999, false}, {8000, true}, {192000, true}, {192001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " a second");
        const Read read = readAll(colourVideo({{0xFF0000, 0.5}}, {.sampleRate = c.rate}));
        ASSERT_EQ(read.opened, c.opens) << read.error;
        if (c.opens) {
            EXPECT_EQ(read.rate, c.rate);
            EXPECT_EQ(read.frames, c.rate / 2);
        } else {
            EXPECT_EQ(read.error,
                      "its sound track has a rate of " + std::to_string(c.rate) + " a second");
        }
    }
}

// Frames at 48 kHz under a header that says 32 kHz. The decoder gives its
// first frame (1152 samples, as every frame of layer II) the header's rate and
// the rest their own; those are resampled to the rate the output was opened
// at, and what the resampler still holds at the end comes out too, so the sound
// read is all of the track, to the sample.
TEST(SoundReader, SoundOfAnotherRateThanItsHeaderIsResampledToItsLastSample) {
    const std::vector<std::uint8_t> video =
        colourVideo({{0xFF0000, 0.5}}, {.codecs = {.layerTwoSound = true}});
    const Read asMade = readAll(video);
    ASSERT_TRUE(asMade.opened) << asMade.error;
    ASSERT_EQ(asMade.rate, 48000);
    const Read resampled = readAll(withHeaderRate(video, 32000));
    ASSERT_TRUE(resampled.opened) << resampled.error;
    EXPECT_EQ(resampled.rate, 32000);
    constexpr double firstFrame = 1152;
    EXPECT_NEAR(double(resampled.frames),
                firstFrame + (double(asMade.frames) - firstFrame) * 32000.0 / 48000.0, 1.0);
}

}  // namespace
