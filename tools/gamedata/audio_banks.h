#pragma once

#include <cstdint>
#include <vector>

// The game's music and effects as its two bank files: a cue for each sound the
// game plays, named as the game asks for them, playing a wave of the same name.
struct AudioBanks {
    std::vector<std::uint8_t> waveBank;
    std::vector<std::uint8_t> soundBank;
};

AudioBanks gameAudioBanks();
