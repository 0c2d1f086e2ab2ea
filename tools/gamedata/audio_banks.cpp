#include "audio_banks.h"

#include "asset_names.h"
#include "bank_writer.h"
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

}  // namespace

AudioBanks gameAudioBanks() {
    const AssetNames& names = requiredAssets();
    const Score& menu = menuTheme();
    const Score& game = gameTheme();
    const std::vector<BankWave> waves = {
        {"Menu", sampleRate, 2, renderMenuTheme(0.0, menu.seconds, sampleRate, 2), true},
        {"Game", sampleRate, 2, renderGameTheme(0.0, game.seconds, sampleRate, 2), true},
        effect("Cannon", cannonSound(sampleRate)),
        effect("ShotGun", shotgunSound(sampleRate)),
        effect("Flamethrower", flamethrowerSound(sampleRate)),
    };
    std::vector<BankCue> cues;
    for (std::uint16_t i = 0; i < waves.size(); ++i) {
        const std::string& name = waves[i].name;
        const bool music = name == names.musicCues[0] || name == names.musicCues[1];
        BankCue cue;
        cue.name = name;
        cue.wave = i;
        cue.music = music;
        cue.fadeOutMilliseconds = music ? musicFadeOut : effectFadeOut;
        cues.push_back(cue);
    }
    return {encodeWaveBank("Keelar", waves), encodeSoundBank("Keelar", "Keelar", cues)};
}
