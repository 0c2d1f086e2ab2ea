// Writes the seeds of fuzz_sound_banks and fuzz_global_settings: the game's
// five cues and one more over waves of a few frames, in the banks target's
// input layout, with every feature the writer has: MS-ADPCM waves, mono and
// stereo, an 8-bit PCM wave, a second track, a loop count, volume, pitch,
// marker and stop events, a ramp, a repeating event and a stop of the whole
// cue, a variation table, one chosen by a variable, a transition table,
// the cue hash table, and sounds using the settings' curves and reverb
// preset; and those settings.
// sound_banks_seed BANKS_FILE SETTINGS_FILE
#include <cstdio>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "output_file.h"
#include "sound_banks_settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_sound_banks_seed BANKS_FILE SETTINGS_FILE\n");
        return 2;
    }
    const WrittenSettings& settings = fuzzGlobalSettings();
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    const char* names[] = {"Menu", "Game", "Cannon", "ShotGun", "Flamethrower"};
    for (std::uint16_t i = 0; i < 5; ++i) {
        const int channels = i < 2 ? 2 : 1;
        waves.push_back(
            {names[i], 48000, channels,
             std::vector<std::int16_t>(8 * channels, static_cast<std::int16_t>(100 * i)), i < 2,
             i == 1 || i == 4, i == 3 ? 8 : 16});
        BankCue cue;
        cue.name = names[i];
        cue.wave = i;
        cue.music = i < 2;
        cue.fadeOutMilliseconds = 50;
        cues.push_back(cue);
    }
    cues[0].curves = settings.curvesAt;
    cues[1].effectPresets = settings.presetsAt;
    cues[2].moreTracks = {3};
    using Kind = BankEvent::Kind;
    cues[2].events = {
        {Kind::volume, 1, -600.0f},
        {Kind::pitch, 2, 200.0f},
        {Kind::marker, 3, 1.0f},
        {Kind::stop, 4},
        {.kind = Kind::volume, .value = -600.0f, .rampTo = -1200.0f, .rampMilliseconds = 3},
        {.kind = Kind::pitch,
         .milliseconds = 1,
         .value = 100.0f,
         .adds = true,
         .repeats = 2,
         .repeatMilliseconds = 1},
        {.kind = Kind::stop, .milliseconds = 5, .wholeCue = true}};
    cues[3].loopCount = 2;
    cues[3].variation = {3, 4};
    cues[4].transition = true;
    BankCue mood{"Mood", 0, false, 50};
    mood.variation = {0, 2};
    mood.interactiveVariable = 1;
    cues.push_back(mood);
    const std::vector<std::uint8_t> waveBank = encodeWaveBank("Keelar", waves);
    const std::vector<std::uint8_t> soundBank = encodeSoundBank("Keelar", "Keelar", cues, true);
    std::vector<std::uint8_t> input;
    put32(input, static_cast<std::uint32_t>(waveBank.size()));
    input.insert(input.end(), waveBank.begin(), waveBank.end());
    input.insert(input.end(), soundBank.begin(), soundBank.end());
    return writeOutputFile(argv[1], input) && writeOutputFile(argv[2], settings.bytes) ? 0 : 1;
}
