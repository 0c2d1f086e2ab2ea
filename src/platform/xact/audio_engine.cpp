#include "platform/xact/audio_engine.h"

#include <FACT.h>
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "formats/global_settings_file.h"
#include "formats/sound_bank_file.h"
#include "formats/wave_bank_file.h"
#include "platform/xact/mixer_stream.h"
#include "platform/xact/output_step.h"
#include "platform/xact/peak_limiter.h"

namespace {

// How far above its own rate a stream's voice may be asked to play: never.
constexpr float streamFrequencyRatio = 1.0f;

class FactEngine;
FactEngine* outputEngine = nullptr;

class FactWaveBank final : public WaveBank {
  public:
    FactWaveBank(FactEngine& engine, FACTWaveBank* bank, WaveBankFile layout)
        : engine_(engine), bank_(bank), layout_(std::move(layout)) {}
    AudioResult destroy() override;

    FACTWaveBank* bank() const { return bank_; }
    const WaveBankFile& layout() const { return layout_; }

  private:
    FactEngine& engine_;
    FACTWaveBank* bank_;
    WaveBankFile layout_;
};

class FactSoundBank final : public SoundBank {
  public:
    FactSoundBank(FactEngine& engine, FACTSoundBank* bank, SoundBankFile layout)
        : engine_(engine), bank_(bank), layout_(std::move(layout)), started_(layout_.cues.size()) {}
    std::uint16_t cueIndex(const char* name) const override {
        return FACTSoundBank_GetCueIndex(bank_, name);
    }
    AudioResult play(std::uint16_t cue, std::uint32_t flags, std::int32_t timeOffset) override;
    AudioResult stop(std::uint16_t cue, std::uint32_t flags) override;
    std::uint32_t instancesStarted(std::uint16_t cue) const override {
        return cue < started_.size() ? started_[cue] : 0;
    }
    AudioResult destroy() override;

    FACTSoundBank* bank() const { return bank_; }
    std::uint32_t liveInstances() const;

  private:
    bool wavesLive(std::uint16_t cue) const;

    FactEngine& engine_;
    FACTSoundBank* bank_;
    SoundBankFile layout_;
    std::vector<std::uint32_t> started_;
};

class FactEngine final : public AudioEngine {
  public:
    explicit FactEngine(FACTAudioEngine* engine) : engine_(engine) {}

    AudioResult initialize(const AudioRuntimeParameters& parameters) override;
    AudioResult createInMemoryWaveBank(const void* data, std::uint32_t size, std::uint32_t flags,
                                       std::uint32_t allocationAttributes,
                                       WaveBank** bank) override;
    AudioResult createSoundBank(const void* data, std::uint32_t size, std::uint32_t flags,
                                std::uint32_t allocationAttributes, SoundBank** bank) override;
    AudioResult createStream(int sampleRate, int channels, AudioStream** stream) override;
    std::uint16_t categoryIndex(const char* name) const override;
    AudioResult setCategoryVolume(std::uint16_t category, float volume) override;
    AudioResult doWork() override;
    AudioResult shutDown() override;
    void release() override;
    const std::string& lastFault() const override { return fault_; }
    AudioCensus census() const override;

    FAudio* mixer() const { return mixer_; }
    void forget(const FactWaveBank* bank) { forget(waveBanks_, bank); }
    void forget(const FactSoundBank* bank) { forget(soundBanks_, bank); }
    bool holds(const std::string& waveBankName) const {
        return std::any_of(waveBanks_.begin(), waveBanks_.end(),
                           [&](const auto& b) { return b->layout().name == waveBankName; });
    }

  private:
    template <typename Bank>
    static void forget(std::vector<std::unique_ptr<Bank>>& banks, const Bank* bank) {
        std::erase_if(banks, [bank](const auto& b) { return b.get() == bank; });
    }
    AudioResult failToOpen(std::string fault);
    AudioResult fail(AudioResult result, std::string fault) {
        fault_ = std::move(fault);
        return result;
    }

    FACTAudioEngine* engine_;
    // The mixer the cues play on, made here so that streams can play on it too.
    // The engine takes it over when initialised and frees it when shut down.
    FAudio* mixer_ = nullptr;
    bool initialized_ = false;
    bool stepped_ = false;  // the output goes in step with the virtual clock
    // What the engine was initialised with: its categories, variables, curves, presets.
    GlobalSettingsFile settings_ = engineDefaultSettings();
    std::vector<std::unique_ptr<FactWaveBank>> waveBanks_;
    std::vector<std::unique_ptr<FactSoundBank>> soundBanks_;
    std::vector<std::unique_ptr<MixerStream>> streams_;
    std::string fault_;
};

AudioResult FactWaveBank::destroy() {
    keepOutputInStep(engine_.mixer());
    FACTWaveBank_Destroy(bank_);
    engine_.forget(this);
    return audioOk;
}

bool FactSoundBank::wavesLive(std::uint16_t cue) const {
    const std::vector<SoundBankTrack> waves = wavesOfCue(layout_, cue);
    return std::all_of(waves.begin(), waves.end(), [&](const SoundBankTrack& t) {
        return engine_.holds(layout_.waveBanks[t.waveBank]);
    });
}

AudioResult FactSoundBank::play(std::uint16_t cue, std::uint32_t flags, std::int32_t timeOffset) {
    keepOutputInStep(engine_.mixer());
    if (cue >= layout_.cues.size() || !wavesLive(cue)) {
        return audioInvalidCall;
    }
    if (FACTSoundBank_Play(bank_, cue, flags, timeOffset, nullptr) != 0) {
        return audioInvalidCall;
    }
    ++started_[cue];
    return audioOk;
}

AudioResult FactSoundBank::stop(std::uint16_t cue, std::uint32_t flags) {
    keepOutputInStep(engine_.mixer());
    if (cue >= layout_.cues.size()) {
        return audioInvalidCall;
    }
    return FACTSoundBank_Stop(bank_, cue, flags) == 0 ? audioOk : audioInvalidCall;
}

std::uint32_t FactSoundBank::liveInstances() const {
    std::uint32_t count = 0;
    for (std::uint16_t cue = 0; cue < layout_.cues.size(); ++cue) {
        FACTCueProperties properties{};
        FACTSoundBank_GetCueProperties(bank_, cue, &properties);
        count += properties.currentInstances;
    }
    return count;
}

AudioResult FactSoundBank::destroy() {
    keepOutputInStep(engine_.mixer());
    FACTSoundBank_Destroy(bank_);
    engine_.forget(this);
    return audioOk;
}

AudioResult FactEngine::initialize(const AudioRuntimeParameters& parameters) {
    if (initialized_) {
        return fail(audioInvalidCall, "the engine is initialised already");
    }
    GlobalSettingsFile settings = engineDefaultSettings();
    if (std::string error;
        parameters.globalSettings != nullptr &&
        !readGlobalSettingsFile(static_cast<const std::uint8_t*>(parameters.globalSettings),
                                parameters.globalSettingsSize, settings, error)) {
        return fail(audioBadBank, error);
    }
    std::uint16_t outputs = 0;
    FACTAudioEngine_GetRendererCount(engine_, &outputs);
    if (outputs == 0) {
        return fail(audioNoDevice, "there is no audio output");
    }
    if (FAudioCreate(&mixer_, 0, FAUDIO_DEFAULT_PROCESSOR) != 0) {
        mixer_ = nullptr;
        return fail(audioNoDevice, "cannot create the audio mixer");
    }
    stepped_ = outputWouldStep();
    if (stepped_) {
        // The clock paces the output; the driver need not wait as well.
        setenv("SDL_DISKAUDIODELAY", "0", 0);
        beginOutputStep(mixer_);
        FAudio_SetEngineProcedureEXT(mixer_, &renderPassInStep, nullptr);
    }
    // The output is opened here rather than by the engine, so that a limiter
    // keeps every sum of cues inside full scale.
    FAudioMasteringVoice* master = nullptr;
    if (FAudio_CreateMasteringVoice(mixer_, &master, FAUDIO_DEFAULT_CHANNELS,
                                    FAUDIO_DEFAULT_SAMPLERATE, 0, 0, nullptr) != 0) {
        return failToOpen(std::string("cannot open the audio output: ") + SDL_GetError());
    }
    FAudioVoiceDetails details{};
    FAudioVoice_GetVoiceDetails(master, &details);
    FAudioEffectDescriptor limiter{createPeakLimiter(), 1, details.InputChannels};
    const FAudioEffectChain chain{1, &limiter};
    const std::uint32_t limited = FAudioVoice_SetEffectChain(master, &chain);
    limiter.pEffect->Release(limiter.pEffect);
    FACTRuntimeParameters runtime{};
    runtime.lookAheadTime = parameters.lookAheadMilliseconds;
    // The engine copies what it keeps of them.
    runtime.pGlobalSettingsBuffer = const_cast<void*>(parameters.globalSettings);
    runtime.globalSettingsBufferSize = parameters.globalSettingsSize;
    runtime.pXAudio2 = mixer_;
    runtime.pMasteringVoice = master;
    if (limited != 0 || FACTAudioEngine_Initialize(engine_, &runtime) != 0) {
        FAudioVoice_DestroyVoice(master);
        return failToOpen("the audio engine refused its output");
    }
    if (stepped_) {
        FAudioWaveFormatExtensible mix{};
        FACTAudioEngine_GetFinalMixFormat(engine_, &mix);
        setOutputStepFormat(mix.Format.nSamplesPerSec / 100, mix.Format.nChannels);
        waitForEngineUpdate();
    }
    initialized_ = true;
    settings_ = std::move(settings);
    outputEngine = this;
    return audioOk;
}

AudioResult FactEngine::failToOpen(std::string fault) {
    FAudio_Release(mixer_);
    mixer_ = nullptr;
    if (stepped_) {
        endOutputStep(mixer_);
        stepped_ = false;
    }
    return fail(audioNoDevice, std::move(fault));
}

AudioResult FactEngine::createInMemoryWaveBank(const void* data, std::uint32_t size,
                                               std::uint32_t flags,
                                               std::uint32_t allocationAttributes,
                                               WaveBank** bank) {
    *bank = nullptr;
    if (!initialized_) {
        return fail(audioInvalidCall, "the engine has no audio output");
    }
    keepOutputInStep(mixer_);
    WaveBankFile layout;
    std::string error;
    if (!readWaveBankFile(static_cast<const std::uint8_t*>(data), size, layout, error)) {
        return fail(audioBadBank, error);
    }
    FACTWaveBank* made = nullptr;
    if (const std::uint32_t code = FACTAudioEngine_CreateInMemoryWaveBank(
            engine_, data, size, flags, allocationAttributes, &made);
        code != 0) {
        return fail(audioRefused, "the audio engine refused it (" + std::to_string(code) + ")");
    }
    waveBanks_.push_back(std::make_unique<FactWaveBank>(*this, made, std::move(layout)));
    *bank = waveBanks_.back().get();
    return audioOk;
}

AudioResult FactEngine::createSoundBank(const void* data, std::uint32_t size, std::uint32_t flags,
                                        std::uint32_t allocationAttributes, SoundBank** bank) {
    *bank = nullptr;
    if (!initialized_) {
        return fail(audioInvalidCall, "the engine has no audio output");
    }
    keepOutputInStep(mixer_);
    SoundBankFile layout;
    std::string error;
    if (!readSoundBankFile(static_cast<const std::uint8_t*>(data), size, layout, error)) {
        return fail(audioBadBank, error);
    }
    std::vector<WaveBankFile> loaded;
    for (const auto& waveBank : waveBanks_) {
        loaded.push_back(waveBank->layout());
    }
    if (!soundBankFits(layout, loaded, settings_, error)) {
        return fail(audioBadBank, error);
    }
    FACTSoundBank* made = nullptr;
    if (const std::uint32_t code = FACTAudioEngine_CreateSoundBank(engine_, data, size, flags,
                                                                   allocationAttributes, &made);
        code != 0) {
        return fail(audioRefused, "the audio engine refused it (" + std::to_string(code) + ")");
    }
    soundBanks_.push_back(std::make_unique<FactSoundBank>(*this, made, std::move(layout)));
    *bank = soundBanks_.back().get();
    return audioOk;
}

AudioResult FactEngine::createStream(int sampleRate, int channels, AudioStream** stream) {
    *stream = nullptr;
    if (!initialized_) {
        return fail(audioInvalidCall, "the engine has no audio output");
    }
    keepOutputInStep(mixer_);
    if (sampleRate < FAUDIO_MIN_SAMPLE_RATE || sampleRate > FAUDIO_MAX_SAMPLE_RATE ||
        channels < 1 || channels > 2) {
        return fail(audioInvalidCall, "the mixer plays no sound of " + std::to_string(channels) +
                                          " channels at " + std::to_string(sampleRate) +
                                          " a second");
    }
    FAudioWaveFormatEx format{};
    format.wFormatTag = FAUDIO_FORMAT_PCM;
    format.nChannels = static_cast<std::uint16_t>(channels);
    format.nSamplesPerSec = static_cast<std::uint32_t>(sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<std::uint16_t>(2 * channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    FAudioSourceVoice* voice = nullptr;
    if (const std::uint32_t code = FAudio_CreateSourceVoice(
            mixer_, &voice, &format, 0, streamFrequencyRatio, nullptr, nullptr, nullptr);
        code != 0) {
        return fail(audioRefused, "the mixer refused a voice (" + std::to_string(code) + ")");
    }
    streams_.push_back(std::make_unique<MixerStream>(mixer_, voice, channels));
    *stream = streams_.back().get();
    return audioOk;
}

std::uint16_t FactEngine::categoryIndex(const char* name) const {
    return initialized_ ? FACTAudioEngine_GetCategory(engine_, name) : invalidCategory;
}

AudioResult FactEngine::setCategoryVolume(std::uint16_t category, float volume) {
    if (!initialized_ || category >= settings_.categories.size()) {
        return fail(audioInvalidCall, "the engine has no category " + std::to_string(category));
    }
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        return fail(audioInvalidCall,
                    "a category's volume is 0 to 1, not " + std::to_string(volume));
    }
    keepOutputInStep(mixer_);
    FACTAudioEngine_SetVolume(engine_, category, volume);
    return audioOk;
}

AudioResult FactEngine::doWork() {
    if (!initialized_) {
        return audioInvalidCall;
    }
    keepOutputInStep(mixer_);
    FACTAudioEngine_DoWork(engine_);
    std::erase_if(streams_, [](const auto& stream) { return stream->playedOut(); });
    return audioOk;
}

AudioCensus FactEngine::census() const {
    keepOutputInStep(mixer_);
    AudioCensus census;
    for (const auto& bank : soundBanks_) {
        census.cueInstances += bank->liveInstances();
    }
    if (mixer_ != nullptr) {
        FAudioPerformanceData performance{};
        FAudio_GetPerformanceData(mixer_, &performance);
        census.voices = performance.TotalSourceVoiceCount;
    }
    census.streams = static_cast<std::uint32_t>(streams_.size());
    census.waveBanks = static_cast<std::uint32_t>(waveBanks_.size());
    census.soundBanks = static_cast<std::uint32_t>(soundBanks_.size());
    return census;
}

AudioResult FactEngine::shutDown() {
    if (outputEngine == this) {
        outputEngine = nullptr;
    }
    if (stepped_) {
        // Nothing after the virtual clock's time reaches the output.
        endOutputStep(mixer_);
        stepped_ = false;
    }
    // The streams' voices go before the output they play into.
    streams_.clear();
    FACTAudioEngine_ShutDown(engine_);
    mixer_ = nullptr;
    waveBanks_.clear();
    soundBanks_.clear();
    initialized_ = false;
    return audioOk;
}

void FactEngine::release() {
    shutDown();
    FACTAudioEngine_Release(engine_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete this;
}

}  // namespace

AudioEngine* audioOutputEngine() {
    return outputEngine;
}

AudioResult createAudioEngine(std::uint32_t creationFlags, AudioEngine** engine,
                              std::string& fault) {
    *engine = nullptr;
    // Started here first, so that a machine without audio is told about once, by
    // the caller, and not by the engine as well.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fault = std::string("cannot start the audio: ") + SDL_GetError();
        return audioNoDevice;
    }
    FACTAudioEngine* made = nullptr;
    if (FACTCreateEngine(creationFlags, &made) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fault = "cannot create the audio engine";
        return audioInvalidCall;
    }
    *engine = new FactEngine(made);
    return audioOk;
}
