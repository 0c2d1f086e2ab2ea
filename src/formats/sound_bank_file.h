#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/wave_bank_file.h"

// The audio engine's sound banks, read the way the engine reads them: a header
// of counts and table offsets, the names of the wave banks it plays from, its
// sounds with their tracks and events, its cues, their variation and
// transition tables and their names. The engine trusts all of it, so
// everything it would follow is checked here first. Accepted are little-endian
// banks of content versions 43 to 46, with every event type and variation
// table the engine plays; refused are the runtime curves, effect presets and
// interactive variations that need the engine's global settings.

// A wave a sound's events may start.
struct SoundBankTrack {
    std::uint8_t waveBank = 0;   // index in the bank's wave bank names
    std::uint16_t wave = 0;      // index in that wave bank
    std::uint8_t loopCount = 0;  // 255 plays the wave without end
};

struct SoundBankSound {
    std::uint16_t category = 0;
    std::vector<SoundBankTrack> tracks;  // every wave of every track's events, in order
};

struct SoundBankCue {
    std::string name;       // empty when the bank has no cue names
    std::size_t sound = 0;  // index in sounds, for a cue without a variation table
    bool variation = false;
    std::vector<std::size_t> variationSounds;  // a variation table's sounds
    std::uint16_t fadeOutMilliseconds = 0;     // once stopped
};

struct SoundBankFile {
    std::string name;
    std::vector<std::string> waveBanks;
    std::vector<SoundBankSound> sounds;
    std::vector<SoundBankCue> cues;
};

// False with the reason in error when any part lies outside the file, a table is
// not where the header puts it, a count or offset refers to nothing, or a sound
// uses what the game's banks do not.
bool readSoundBankFile(const std::uint8_t* bytes, std::size_t size, SoundBankFile& out,
                       std::string& error);

// Every wave the cue may play, through its sound or its variation table.
std::vector<SoundBankTrack> wavesOfCue(const SoundBankFile& sounds, std::size_t cue);

// Whether every wave the sound bank plays is in the first of the loaded wave banks
// that has the name it gives, and every sound's category is below categoryCount.
bool soundBankFits(const SoundBankFile& sounds, const std::vector<WaveBankFile>& loaded,
                   unsigned categoryCount, std::string& error);
