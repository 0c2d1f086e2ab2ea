#include "platform/xact/mixer_stream.h"

#include <algorithm>

MixerStream::~MixerStream() {
    // Waits for the mixer to let go of the voice, and so of the blocks.
    FAudioVoice_DestroyVoice(voice_);
}

void MixerStream::queue(const std::int16_t* samples, std::size_t count) {
    if (count == 0) {
        return;
    }
    blocks_.emplace_back(samples, samples + count);
    framesQueued_ += count / static_cast<std::size_t>(channels_);
    topUp();
}

std::size_t MixerStream::queuedFrames() {
    topUp();
    FAudioVoiceState state{};
    FAudioSourceVoice_GetState(voice_, &state, 0);
    return static_cast<std::size_t>(framesQueued_ - std::min(framesQueued_, state.SamplesPlayed));
}

void MixerStream::start() {
    FAudioSourceVoice_Start(voice_, 0, FAUDIO_COMMIT_NOW);
}

void MixerStream::topUp() {
    FAudioVoiceState state{};
    FAudioSourceVoice_GetState(voice_, &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
    while (submitted_ > state.BuffersQueued) {
        blocks_.pop_front();
        --submitted_;
    }
    while (submitted_ < blocks_.size() && submitted_ < FAUDIO_MAX_QUEUED_BUFFERS) {
        const std::vector<std::int16_t>& block = blocks_[submitted_];
        FAudioBuffer buffer{};
        buffer.AudioBytes = static_cast<std::uint32_t>(block.size() * sizeof(std::int16_t));
        buffer.pAudioData = reinterpret_cast<const std::uint8_t*>(block.data());
        if (FAudioSourceVoice_SubmitSourceBuffer(voice_, &buffer, nullptr) != 0) {
            break;
        }
        ++submitted_;
    }
}

bool MixerStream::playedOut() {
    topUp();
    return finishing_ && blocks_.empty();
}
