#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "formats/global_settings_file.h"
#include "platform/xact/audio_engine.h"

// Each input is a global settings file. One the check accepts starts an audio
// engine with it, which must play and stop, without a fault, a cue whose
// sound uses every curve and preset the settings declare and one chosen by
// their first variable, then shut down.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool audio = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return true;
    }();
    // A copy of its own, so that a read past it shows.
    const std::vector<std::uint8_t> bytes(data, data + size);
    GlobalSettingsFile settings;
    std::string error;
    if (!audio || !readGlobalSettingsFile(bytes.data(), bytes.size(), settings, error)) {
        return 0;
    }
    AudioEngine* engine = nullptr;
    std::string fault;
    if (createAudioEngine(0, &engine, fault) != audioOk) {
        std::abort();
    }
    if (engine->initialize({250, bytes.data(), static_cast<std::uint32_t>(bytes.size())}) !=
        audioOk) {
        std::abort();
    }
    std::vector<std::uint8_t> waveBank =
        encodeWaveBank("Keelar", {{"Tone", 48000, 1, std::vector<std::int16_t>(64, 1000), false}});
    BankCue uses{"Uses", 0, false, 50};
    uses.curves = settings.curves;
    uses.effectPresets = settings.effectPresets;
    std::vector<BankCue> cues = {uses};
    if (!settings.variables.empty()) {
        BankCue chosen{"Chosen", 0, false, 50};
        chosen.variation = {0, 0};
        chosen.interactiveVariable = 0;
        cues.push_back(chosen);
    }
    // The writer's sounds are in category 1: settings with fewer make a bank
    // the check refuses.
    std::vector<std::uint8_t> soundBank = encodeSoundBank("Keelar", "Keelar", cues);
    WaveBank* waves = nullptr;
    SoundBank* sounds = nullptr;
    if (engine->createInMemoryWaveBank(waveBank.data(), static_cast<std::uint32_t>(waveBank.size()),
                                       0, 0, &waves) == audioOk &&
        engine->createSoundBank(soundBank.data(), static_cast<std::uint32_t>(soundBank.size()), 0,
                                0, &sounds) == audioOk) {
        for (std::uint16_t cue = 0; cue < cues.size(); ++cue) {
            sounds->play(cue, 0, 0);
        }
        engine->doWork();
        for (std::uint16_t cue = 0; cue < cues.size(); ++cue) {
            sounds->stop(cue, 0);
        }
    }
    engine->release();
    return 0;
}
