#pragma once

#include <cstdint>
#include <vector>

// MS-ADPCM as the audio engine's wave banks hold it: blocks of framesPerBlock
// frames, each channel's block a header (predictor, step, the first two
// samples) then four bits a sample, the channels' nibbles interleaved.
inline constexpr int adpcmFramesPerBlock = 128;

// Bytes of one block of that many frames.
int adpcmBlockBytes(int channels);

// Encodes interleaved 16-bit samples; the last block is filled with silence.
// decoded, when given, receives what a decoder makes of the bytes, interleaved,
// as many samples as were given.
std::vector<std::uint8_t> encodeAdpcm(const std::vector<std::int16_t>& samples, int channels,
                                      std::vector<std::int16_t>* decoded = nullptr);
