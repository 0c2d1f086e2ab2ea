#include "media/sound_engine.h"

#include "platform/files/report.h"

bool SoundEngine::loadBanks(const std::string& baseName) {
    unloadBanks();
    reportFault(baseName + ".xwb", "no audio engine available, playing silent");
    return false;
}

void SoundEngine::unloadBanks() {
    loaded_ = false;
}

void SoundEngine::playCue(const std::string&) {}

void SoundEngine::stopCue(const std::string&) {}

void SoundEngine::doWork() {}
