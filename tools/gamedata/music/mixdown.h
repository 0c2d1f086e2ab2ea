#pragma once

#include <cstdint>
#include <vector>

#include "music/score.h"

// Renders seconds of the score, repeating without end, from fromSeconds on:
// interleaved samples for 1 or 2 channels. Notes still sounding when a pass ends
// go on into the next one, so the passes join without a seam. The same span
// always renders to the same samples, whichever span it is part of.
std::vector<float> renderScore(const Score& score, double fromSeconds, double seconds,
                               int sampleRate, int channels);

// 16-bit samples, rounded and held inside their range.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);
