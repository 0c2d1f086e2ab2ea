#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/disk_audio.h"
#include "media/sound_engine.h"
#include "platform/xact/audio_engine.h"
#include "platform/xact/peak_limiter.h"

namespace {

constexpr int rate = 48000;
constexpr double tonePeak = 0.25;

// A steady tone in blocks of 10 ms.
std::vector<std::vector<std::int16_t>> toneBlocks(double seconds) {
    std::vector<std::vector<std::int16_t>> blocks;
    constexpr int blockFrames = rate / 100;
    const int count = static_cast<int>(std::lround(seconds * 100));
    for (int b = 0; b < count; ++b) {
        std::vector<std::int16_t> block;
        for (int i = 0; i < blockFrames; ++i) {
            const double t = double(b * blockFrames + i) / rate;
            const auto s = static_cast<std::int16_t>(
                std::lround(tonePeak * 32767 * std::sin(2 * M_PI * 500.0 * t)));
            block.insert(block.end(), {s, s});
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

TEST(AudioStream, PlaysEveryBlockQueuedAheadThenFreesItself) {
    DiskAudio disk;
    double started = 0.0;
    {
        SoundEngine engine;
        AudioEngine* output = audioOutputEngine();
        ASSERT_NE(output, nullptr);
        AudioStream* stream = nullptr;
        ASSERT_EQ(output->createStream(rate, 2, &stream), audioOk) << output->lastFault();
        // Two seconds queued at once, as a video on the virtual clock does, in
        // more pieces than the voice can hold, each looked at as the video does.
        for (const auto& block : toneBlocks(2.0)) {
            stream->queue(block.data(), block.size());
            stream->queuedFrames();
        }
        EXPECT_EQ(stream->queuedFrames(), std::size_t(2 * rate));
        disk.advance(0.2, engine);
        EXPECT_EQ(stream->queuedFrames(), std::size_t(2 * rate)) << "played before its start";
        stream->start();
        stream->finish();
        started = disk.now();
        disk.advance(2.5, engine);
        const AudioCensus left = audioOutputEngine()->census();
        EXPECT_EQ(left.streams, 0u);
        EXPECT_EQ(left.voices, 0u);
    }
    const Sound out = disk.capture();
    // A stream starts with the pass that follows its start, held back by the
    // limiter's look-ahead.
    const double onset = firstSoundAt(out, 1e-4f);
    EXPECT_NEAR(onset, std::ceil(started * 100.0) / 100.0 + peakLimiterDelay(rate) / double(rate),
                1e-4);
    const Sound played = out.span(onset, 2.0);
    EXPECT_NEAR(rmsOf(played), tonePeak / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(rmsOf(played.span(1.9, 0.1)), tonePeak / std::sqrt(2.0), 0.01)
        << "the blocks beyond what the voice held at first were lost";
    EXPECT_EQ(peakOf(out.span(onset + 2.01, 0.9)), 0.0f) << "sound past the queued two seconds";
}

// The weapons start a cue on every shot and no one keeps hold of them, and the
// menu theme is stopped and started again: once the sounds have had their time,
// the engine holds only the playing theme.
TEST(AudioStream, CuesPlayedAndStoppedByTheThousandLeaveNothingBehind) {
    DiskAudio disk;
    SoundEngine engine;
    ASSERT_TRUE(engine.loadBanks(generatedBanks()));
    ASSERT_NE(audioOutputEngine(), nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int frame = 0; frame < 2000; ++frame) {
            engine.playCue("Cannon");
            engine.playCue(frame % 2 == 0 ? "ShotGun" : "Flamethrower");
            if (frame % 500 == 0) {
                engine.stopCue("Menu");
                engine.playCue("Menu");
            }
            engine.stopCue("Flamethrower");
            engine.doWork();
        }
        // Every effect is shorter than two seconds.
        disk.advance(2.0, engine);
        const AudioCensus left = audioOutputEngine()->census();
        EXPECT_EQ(left.cueInstances, 1u);
        EXPECT_EQ(left.voices, 1u);
    }
}

}  // namespace
