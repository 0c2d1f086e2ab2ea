#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/sound_bank_file.h"
#include "platform/xact/audio_engine.h"
#include "sound_banks_settings.h"

// Each input is a wave bank and a sound bank, the first four bytes giving the
// wave bank's size. The banks the checks accept go to the audio engine, which
// runs with global settings of curves, variables and a reverb preset, and must
// load them, play and stop every cue and destroy them without a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AudioEngine* engine = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioEngine* made = nullptr;
        std::string fault;
        const WrittenSettings& settings = fuzzGlobalSettings();
        if (createAudioEngine(0, &made, fault) != audioOk ||
            made->initialize({250, settings.bytes.data(),
                              static_cast<std::uint32_t>(settings.bytes.size())}) != audioOk) {
            std::abort();
        }
        return made;
    }();
    if (size < 4) {
        return 0;
    }
    const std::size_t split = std::min<std::size_t>(
        size - 4, data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24);
    // Copies of their own, so that a read past either shows.
    const std::vector<std::uint8_t> waves(data + 4, data + 4 + split);
    const std::vector<std::uint8_t> sounds(data + 4 + split, data + size);
    WaveBank* waveBank = nullptr;
    if (engine->createInMemoryWaveBank(waves.data(), static_cast<std::uint32_t>(waves.size()), 0, 0,
                                       &waveBank) != audioOk) {
        return 0;
    }
    SoundBank* soundBank = nullptr;
    if (engine->createSoundBank(sounds.data(), static_cast<std::uint32_t>(sounds.size()), 0, 0,
                                &soundBank) == audioOk) {
        SoundBankFile layout;
        std::string error;
        readSoundBankFile(sounds.data(), sounds.size(), layout, error);
        for (std::size_t cue = 0; cue <= layout.cues.size(); ++cue) {
            soundBank->play(static_cast<std::uint16_t>(cue), 0, 0);
        }
        engine->doWork();
        for (std::size_t cue = 0; cue <= layout.cues.size(); ++cue) {
            soundBank->stop(static_cast<std::uint16_t>(cue), 0);
        }
        soundBank->destroy();
    }
    waveBank->destroy();
    return 0;
}
