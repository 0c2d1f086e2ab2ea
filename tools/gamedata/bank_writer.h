#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the audio engine's two bank files: a wave bank of 8- or 16-bit PCM
// or MS-ADPCM waves held in memory, and a sound bank whose cues each play a
// sound of one track (or more) that plays one wave of that wave bank, or a
// variation table of waves, and fade out when stopped; a wave may play again,
// and a track may stop (itself or the whole cue), set (again and again) or
// ramp its volume or pitch or pass a marker as it plays; the sounds may use
// the global settings' curves and effect presets, and a table may be chosen by
// one of their variables.

struct BankWave {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
    bool loops = false;                 // its loop region covers the whole wave
    bool adpcm = false;                 // else PCM
    int pcmBits = 16;                   // 8 or 16
};

// A sample of an 8-bit PCM wave: unsigned, 128 its silence, the nearest to
// the 16-bit one.
std::uint8_t eightBitSample(std::int16_t sample);

std::vector<std::uint8_t> encodeWaveBank(const std::string& bankName,
                                         const std::vector<BankWave>& waves);

// Something a cue's first track does so long after its wave starts.
struct BankEvent {
    enum class Kind : std::uint32_t { stop = 0, pitch = 7, volume = 8, marker = 9 };
    Kind kind = Kind::marker;
    std::uint16_t milliseconds = 0;
    float value = 0.0f;  // a pitch in cents, a volume in hundredths of a decibel, a marker's number
    // A pitch or volume may ramp instead, from value to this over so long.
    float rampTo = 0.0f;
    std::uint16_t rampMilliseconds = 0;
    bool wholeCue = false;  // a stop of every track of the cue, else of its own
    // A pitch or volume set at once may add to the track's, else replace it,
    // and fall again so many times, so long apart.
    bool adds = false;
    std::uint16_t repeats = 0;
    std::uint16_t repeatMilliseconds = 0;
};

struct BankCue {
    std::string name;
    std::uint16_t wave = 0;  // index in the wave bank
    bool music = false;      // music loops without end in the engine's music category;
                             // effects play once in its default category
    std::uint16_t fadeOutMilliseconds = 0;  // once stopped
    std::vector<std::uint16_t> moreTracks;  // further tracks, each playing one of these
    std::vector<std::uint16_t> variation;   // else a sound of one of these waves, at random
    bool transition = false;                // a transition table into its own sound
    // What its sound uses of the global settings, by where each starts in them:
    std::vector<std::uint32_t> curves;         // runtime parameter curves
    std::vector<std::uint32_t> effectPresets;  // effect presets it plays through
    // Else its variation table is chosen by this variable's value, each entry
    // taking an equal share of 0 to 1.
    std::int32_t interactiveVariable = -1;
    std::vector<BankEvent> events;  // after its wave's on the first track
    // Its sound's category by its index in the global settings, else the
    // engine's music or default one.
    std::int32_t category = -1;
    // Its waves' loop count; music's waves loop without end. The installed
    // engine counts the first play in it.
    std::uint8_t loopCount = 0;
};

// withHashTable adds the table by which cue names are looked up.
std::vector<std::uint8_t> encodeSoundBank(const std::string& bankName,
                                          const std::string& waveBankName,
                                          const std::vector<BankCue>& cues,
                                          bool withHashTable = false);
