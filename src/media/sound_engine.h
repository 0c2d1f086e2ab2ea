#pragma once

#include <string>

// Music and effects are cues of one sound bank, started and stopped by name.
// Without loaded banks every cue call does nothing. There is no audio engine
// behind it yet, so no bank loads and the game runs silent.
class SoundEngine {
  public:
    SoundEngine() = default;
    ~SoundEngine() { unloadBanks(); }
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Loads baseName + ".xwb" and baseName + ".xsb"; unloads earlier banks first.
    bool loadBanks(const std::string& baseName);
    void unloadBanks();
    bool isLoaded() const { return loaded_; }
    void playCue(const std::string& name);
    void stopCue(const std::string& name);
    void doWork();

  private:
    bool loaded_ = false;
};
