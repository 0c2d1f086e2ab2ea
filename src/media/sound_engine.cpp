#include "media/sound_engine.h"

#include <algorithm>

#include "platform/files/file_reader.h"
#include "platform/files/report.h"

namespace {

constexpr std::uint32_t lookAheadMilliseconds = 250;

// The banks put the music in the engine's music category and the effects in
// its default one.
constexpr const char* musicCategory = "Music";
constexpr const char* effectsCategory = "Default";

constexpr const char* leftOut = "left out, the audio engine plays with its own settings";

void reportSilence(const std::string& subject, const std::string& why) {
    reportFault(subject, "playing without sound", why);
}

// Reads the whole bank file the name means into bytes, and says where it was
// found; on failure says why and leaves bytes empty.
bool readBankFile(const std::string& name, std::string& path, std::vector<std::uint8_t>& bytes) {
    FileContents file = readGameFile(name, FileKind::SoundBank);
    path = file.path;
    if (!file.ok()) {
        reportSilence(file.path, file.reason);
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

}  // namespace

SoundEngine::SoundEngine() {
    std::string fault;
    if (createAudioEngine(0, &engine_, fault) != audioOk) {
        reportSilence("audio", fault);
        return;
    }
    // Optional: without them the engine has its own few categories.
    const FileContents settings = readGameFile(
        std::string(assets::soundBanks) + assets::globalSettingsEnding, FileKind::SoundBank);
    if (!settings.ok() && settings.fault != FileFault::Missing) {
        reportFault(settings.path, leftOut, settings.reason);
    }
    AudioRuntimeParameters parameters{lookAheadMilliseconds};
    if (settings.ok()) {
        parameters.globalSettings = settings.bytes.data();
        parameters.globalSettingsSize = static_cast<std::uint32_t>(settings.bytes.size());
    }
    AudioResult result = engine_->initialize(parameters);
    if (result == audioBadBank) {
        reportFault(settings.path, leftOut, engine_->lastFault());
        result = engine_->initialize({lookAheadMilliseconds});
    }
    if (result != audioOk) {
        // An engine without an output makes no banks: nothing is left to keep.
        reportSilence("audio", engine_->lastFault());
        engine_->release();
        engine_ = nullptr;
        return;
    }
    setMusicVolume(1.0f);
    setEffectsVolume(1.0f);
}

SoundEngine::~SoundEngine() {
    if (engine_ != nullptr) {
        engine_->shutDown();
        engine_->release();
    }
    engine_ = nullptr;
    waveBank_ = nullptr;
    soundBank_ = nullptr;
    if (loaded_) {
        waveBankData_ = {};
        soundBankData_ = {};
        loaded_ = false;
    }
}

bool SoundEngine::loadBanks(const std::string& baseName) {
    unloadBanks();
    if (engine_ == nullptr) {
        return false;
    }
    std::string wavePath;
    if (!readBankFile(baseName + ".xwb", wavePath, waveBankData_)) {
        return false;
    }
    if (engine_->createInMemoryWaveBank(waveBankData_.data(),
                                        static_cast<std::uint32_t>(waveBankData_.size()), 0, 0,
                                        &waveBank_) != audioOk) {
        reportSilence(wavePath, engine_->lastFault());
        waveBankData_ = {};
        return false;
    }
    std::string soundPath;
    if (!readBankFile(baseName + ".xsb", soundPath, soundBankData_)) {
        waveBank_->destroy();
        waveBank_ = nullptr;
        waveBankData_ = {};
        return false;
    }
    if (engine_->createSoundBank(soundBankData_.data(),
                                 static_cast<std::uint32_t>(soundBankData_.size()), 0, 0,
                                 &soundBank_) != audioOk) {
        reportSilence(soundPath, engine_->lastFault());
        soundBankData_ = {};
        waveBank_->destroy();
        waveBank_ = nullptr;
        waveBankData_ = {};
        return false;
    }
    loaded_ = true;
    findGameCues(soundPath);
    return true;
}

void SoundEngine::findGameCues(const std::string& soundBankPath) {
    for (const GameCueName& cue : gameCues) {
        const std::uint16_t index = soundBank_->cueIndex(cue.name);
        gameCueIndices_[indexOf(cue.cue)] = index;
        if (index == invalidCueIndex) {
            reportFault(soundBankPath, std::string("no cue \"") + cue.name + "\"",
                        "the game plays nothing in its place");
        }
    }
}

void SoundEngine::unloadBanks() {
    if (!loaded_) {
        return;
    }
    waveBank_->destroy();
    waveBankData_ = {};
    soundBank_->destroy();
    soundBankData_ = {};
    waveBank_ = nullptr;
    soundBank_ = nullptr;
    loaded_ = false;
}

AudioResult SoundEngine::playCue(const std::string& name) {
    if (!loaded_) {
        return audioInvalidCall;
    }
    return soundBank_->play(soundBank_->cueIndex(name.c_str()), 0, 0);
}

void SoundEngine::stopCue(const std::string& name) {
    if (loaded_) {
        soundBank_->stop(soundBank_->cueIndex(name.c_str()), 0);
    }
}

AudioResult SoundEngine::playCue(GameCue cue) {
    if (!loaded_) {
        return audioInvalidCall;
    }
    return soundBank_->play(gameCueIndices_[indexOf(cue)], 0, 0);
}

void SoundEngine::stopCue(GameCue cue) {
    if (loaded_) {
        soundBank_->stop(gameCueIndices_[indexOf(cue)], 0);
    }
}

std::uint32_t SoundEngine::cueStarts(const std::string& name) const {
    return loaded_ ? soundBank_->instancesStarted(soundBank_->cueIndex(name.c_str())) : 0;
}

void SoundEngine::setMusicVolume(float volume) {
    setCategoryVolume(musicCategory, musicLevel, volume);
}

void SoundEngine::setEffectsVolume(float volume) {
    setCategoryVolume(effectsCategory, effectsLevel, volume);
}

void SoundEngine::setCategoryVolume(const char* category, float level, float volume) {
    if (engine_ != nullptr) {
        const float player = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
        engine_->setCategoryVolume(engine_->categoryIndex(category), level * player);
    }
}

void SoundEngine::doWork() {
    if (engine_ != nullptr) {
        engine_->doWork();
    }
}
