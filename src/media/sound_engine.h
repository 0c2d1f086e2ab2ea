#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/asset_catalogue.h"
#include "platform/xact/audio_engine.h"

// All of the game's sound: one audio engine, one wave bank held in memory and one
// sound bank, whose cues are started and stopped by name. The engine takes the
// game folder's global settings, "Audio/Keelar.xgs", when there are some: their
// categories, variables, curves and presets, which the banks may then use. Without loaded banks
// every cue call does nothing. Without an audio engine or output, or with a bank
// that cannot be read, the game runs silent after one line on stderr.
class SoundEngine {
  public:
    // Where the music and the effects sit in the mix at full volume: the
    // effects above the music without burying it. The limiter on the output
    // takes what the loudest moments add up to beyond full scale.
    static constexpr float musicLevel = 1.0f;
    static constexpr float effectsLevel = 0.5f;

    SoundEngine();
    // Shuts the engine down, which destroys the banks, then frees their files.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Loads baseName + ".xwb" and baseName + ".xsb"; unloads earlier banks first.
    // False, with nothing loaded, when either cannot be read or is refused.
    bool loadBanks(const std::string& baseName);
    void unloadBanks();
    bool isLoaded() const { return loaded_; }
    // A name the bank does not hold plays nothing.
    AudioResult playCue(const std::string& name);
    void stopCue(const std::string& name);
    // How many times the cue has started since the banks were loaded.
    std::uint32_t cueStarts(const std::string& name) const;
    // The game's own cues, looked up once when the banks load; the sound bank
    // is named on stderr, once, for each of them it lacks.
    AudioResult playCue(GameCue cue);
    void stopCue(GameCue cue);
    // How loud the music and the effects play, from 0 (silent) to 1 (as mixed),
    // heard at once and kept across loads of the banks; out of range is clamped.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // The engine's work for one pass of the main loop.
    void doWork();

  private:
    void setCategoryVolume(const char* category, float level, float volume);
    void findGameCues(const std::string& soundBankPath);

    bool loaded_ = false;
    AudioEngine* engine_ = nullptr;
    WaveBank* waveBank_ = nullptr;
    SoundBank* soundBank_ = nullptr;
    // The wave bank plays from these bytes; they live as long as it does.
    std::vector<std::uint8_t> waveBankData_;
    std::vector<std::uint8_t> soundBankData_;
    std::array<std::uint16_t, gameCues.size()> gameCueIndices_{};
};
