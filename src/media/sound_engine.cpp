#include "media/sound_engine.h"

#include <cstdio>

bool SoundEngine::loadBanks(const std::string& baseName) {
    unloadBanks();
    std::fprintf(stderr, "%s.xwb: no audio engine available, playing silent\n", baseName.c_str());
    return false;
}

void SoundEngine::unloadBanks() {
    loaded_ = false;
}

void SoundEngine::playCue(const std::string&) {}

void SoundEngine::stopCue(const std::string&) {}

void SoundEngine::doWork() {}
