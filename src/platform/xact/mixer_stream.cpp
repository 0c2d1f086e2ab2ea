#include "platform/xact/mixer_stream.h"

#include <algorithm>

#include "platform/xact/output_step.h"

MixerStream::~MixerStream() {
    // Waits for the mixer to let go of the voice, and so of the blocks.
    FAudioVoice_DestroyVoice(voice_);
}

void MixerStream::queue(const std::int16_t* samples, std::size_t count) {
    keepOutputInStep(mixer_);
    waiting_.insert(waiting_.end(), samples, samples + count);
    framesQueued_ += count / static_cast<std::size_t>(channels_);
    topUp();
}

std::size_t MixerStream::queuedFrames() {
    keepOutputInStep(mixer_);
    topUp();
    FAudioVoiceState state{};
    FAudioSourceVoice_GetState(voice_, &state, 0);
    // Copied out first: the mixer's structures are packed, their fields unaligned.
    const std::uint64_t played = state.SamplesPlayed;
    return static_cast<std::size_t>(framesQueued_ - std::min(framesQueued_, played));
}

void MixerStream::start() {
    keepOutputInStep(mixer_);
    topUp();
    FAudioSourceVoice_Start(voice_, 0, FAUDIO_COMMIT_NOW);
}

void MixerStream::topUp() {
    FAudioVoiceState state{};
    FAudioSourceVoice_GetState(voice_, &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
    while (submitted_.size() > state.BuffersQueued) {
        submitted_.pop_front();
    }
    if (waiting_.empty() || submitted_.size() >= FAUDIO_MAX_QUEUED_BUFFERS) {
        return;
    }
    FAudioBuffer buffer{};
    buffer.AudioBytes = static_cast<std::uint32_t>(waiting_.size() * sizeof(std::int16_t));
    buffer.pAudioData = reinterpret_cast<const std::uint8_t*>(waiting_.data());
    if (FAudioSourceVoice_SubmitSourceBuffer(voice_, &buffer, nullptr) == 0) {
        submitted_.push_back(std::move(waiting_));
        waiting_.clear();
    }
}

bool MixerStream::playedOut() {
    topUp();
    return finishing_ && submitted_.empty() && waiting_.empty();
}
