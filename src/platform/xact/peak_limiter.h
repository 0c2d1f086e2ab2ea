#pragma once

#include <FAPO.h>

#include <cstdint>

// Internal to the audio engine: a look-ahead peak limiter for the mastering
// voice, so that no sum of cues ever leaves full scale. The mixer's own
// mastering limiter is an empty shell in the installed version, so this one
// stands in for it: the output is delayed by the look-ahead, and the gain
// falls smoothly over that time to what the loudest frame ahead needs, then
// recovers slowly; a frame never comes out above the ceiling.
//
// Returns an effect with one reference, for an effect chain.
FAPO* createPeakLimiter();

inline constexpr float peakLimiterCeiling = 0.95f;
// How many frames late the output comes out, at a rate: its look-ahead of 5 ms.
constexpr std::uint32_t peakLimiterDelay(std::uint32_t sampleRate) {
    return sampleRate / 200 > 1 ? sampleRate / 200 - 1 : 1;
}
