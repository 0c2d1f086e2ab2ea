// Writes a seed for fuzz_sound_banks: the game's five cues over waves of a few
// frames, in the target's input layout, with every feature the writer has: a
// second track, a variation table, a transition table and the cue hash table.
// sound_banks_seed FILE
#include <cstdio>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "output_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_sound_banks_seed FILE\n");
        return 2;
    }
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    const char* names[] = {"Menu", "Game", "Cannon", "ShotGun", "Flamethrower"};
    for (std::uint16_t i = 0; i < 5; ++i) {
        const int channels = i < 2 ? 2 : 1;
        waves.push_back(
            {names[i], 48000, channels,
             std::vector<std::int16_t>(8 * channels, static_cast<std::int16_t>(100 * i)), i < 2});
        BankCue cue;
        cue.name = names[i];
        cue.wave = i;
        cue.music = i < 2;
        cue.fadeOutMilliseconds = 50;
        cues.push_back(cue);
    }
    cues[2].moreTracks = {3};
    cues[3].variation = {3, 4};
    cues[4].transition = true;
    const std::vector<std::uint8_t> waveBank = encodeWaveBank("Keelar", waves);
    const std::vector<std::uint8_t> soundBank = encodeSoundBank("Keelar", "Keelar", cues, true);
    std::vector<std::uint8_t> input;
    put32(input, static_cast<std::uint32_t>(waveBank.size()));
    input.insert(input.end(), waveBank.begin(), waveBank.end());
    input.insert(input.end(), soundBank.begin(), soundBank.end());
    return writeOutputFile(argv[1], input) ? 0 : 1;
}
