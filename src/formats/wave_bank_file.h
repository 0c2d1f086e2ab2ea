#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The audio engine's wave banks held in memory, read the way the engine reads
// them: a header of five regions (bank data, entries, seek tables, names, wave
// data), the bank's data, one entry a wave, optional names, then the waves. The
// engine trusts all of it, so everything it would follow is checked here first.
// Accepted are little-endian banks of content versions 43 to 46 holding waves
// of one or two channels, 8- or 16-bit PCM or MS-ADPCM: what the installed
// engine decodes from memory. Its decoders for xWMA and XMA are missing, so
// those are refused by name.

enum class WaveEncoding { pcm, adpcm };

struct WaveBankEntry {
    std::string name;  // empty when the bank has no names
    WaveEncoding encoding = WaveEncoding::pcm;
    int channels = 1;
    int sampleRate = 0;
    int bitsPerSample = 16;        // what PCM holds, and MS-ADPCM decodes to
    int blockAlign = 2;            // as the entry gives it: bytes per frame for PCM
    std::uint32_t blockBytes = 2;  // what the engine decodes at a time
    std::uint32_t framesPerBlock = 1;
    std::uint32_t dataOffset = 0;  // from the start of the file
    std::uint32_t dataLength = 0;  // bytes
    std::uint32_t frames = 0;      // how many of them play
    std::uint32_t loopStart = 0;   // frames; no loop region when loopFrames is 0
    std::uint32_t loopFrames = 0;
};

struct WaveBankFile {
    std::string name;
    std::vector<WaveBankEntry> entries;
};

// False with the reason in error when any part lies outside the file or outside
// its region, a count or size disagrees with the rest, or a wave is not one the
// engine can play from memory.
bool readWaveBankFile(const std::uint8_t* bytes, std::size_t size, WaveBankFile& out,
                      std::string& error);
