#include "audio_banks.h"

#include "bank_writer.h"
#include "formats/asset_catalogue.h"
#include "music/mixdown.h"
#include "music/themes.h"
#include "sound_effects.h"

namespace {

// The rate the mixer runs at, so nothing is resampled on its way out.
constexpr int sampleRate = 48000;
// A stopped theme fades over half a second, an effect cut short over a few
// milliseconds: neither ends in a click.
constexpr std::uint16_t musicFadeOut = 500;
constexpr std::uint16_t effectFadeOut = 50;

BankWave effect(const std::string& name, const std::vector<float>& sound) {
    return {name, sampleRate, 1, toPcm16(sound), false};
}

BankWave waveOf(const GameCueName& cue) {
    switch (cue.cue) {
        case GameCue::Menu:
            return {cue.name, sampleRate, 2,
                    renderMenuTheme(0.0, menuTheme().seconds, sampleRate, 2), true};
        case GameCue::Game:
            return {cue.name, sampleRate, 2,
                    renderGameTheme(0.0, gameTheme().seconds, sampleRate, 2), true};
        case GameCue::Cannon:
            return effect(cue.name, cannonSound(sampleRate));
        case GameCue::ShotGun:
            return effect(cue.name, shotgunSound(sampleRate));
        case GameCue::Flamethrower:
            return effect(cue.name, flamethrowerSound(sampleRate));
    }
    return {};
}

}  // namespace

AudioBanks gameAudioBanks() {
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    for (const GameCueName& named : gameCues) {
        BankCue cue;
        cue.name = named.name;
        cue.wave = static_cast<std::uint16_t>(waves.size());
        cue.music = named.music;
        cue.fadeOutMilliseconds = named.music ? musicFadeOut : effectFadeOut;
        cues.push_back(cue);
        waves.push_back(waveOf(named));
    }
    return {encodeWaveBank("Keelar", waves), encodeSoundBank("Keelar", "Keelar", cues)};
}
