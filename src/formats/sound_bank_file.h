#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/global_settings_file.h"
#include "formats/wave_bank_file.h"

// The audio engine's sound banks, read the way the engine reads them: a header
// of counts and table offsets, the names of the wave banks it plays from, its
// sounds with their tracks and events, its cues, their variation and
// transition tables and their names. The engine trusts all of it, so
// everything it would follow is checked here first. Accepted are little-endian
// banks of content versions 43 to 46, with every event type and variation
// table the engine plays; the runtime parameter curves, effect presets and
// interactive variations they hold must be ones the engine's global settings
// declare.

// A wave a sound's events may start.
struct SoundBankTrack {
    std::uint8_t waveBank = 0;   // index in the bank's wave bank names
    std::uint16_t wave = 0;      // index in that wave bank
    std::uint8_t loopCount = 0;  // 255 plays the wave without end
};

struct SoundBankSound {
    std::uint16_t category = 0;
    std::vector<SoundBankTrack> tracks;  // every wave of every track's events, in order
    // Where the global settings' curves and effect presets it uses start in them.
    std::vector<std::uint32_t> curves;
    std::vector<std::uint32_t> effectPresets;
};

struct SoundBankCue {
    std::string name;       // empty when the bank has no cue names
    std::size_t sound = 0;  // index in sounds, for a cue without a variation table
    bool variation = false;
    std::vector<std::size_t> variationSounds;  // a variation table's sounds
    bool interactive = false;                  // chosen by the value of a variable:
    std::uint16_t variable = 0;                // its index in the global settings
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
// that has the name it gives, and every category, variable, curve and effect
// preset it uses is one the settings declare.
bool soundBankFits(const SoundBankFile& sounds, const std::vector<WaveBankFile>& loaded,
                   const GlobalSettingsFile& settings, std::string& error);
