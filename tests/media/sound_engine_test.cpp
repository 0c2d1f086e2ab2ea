#include "media/sound_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "formats/asset_catalogue.h"
#include "media/disk_audio.h"
#include "platform/dshow/sound_output.h"
#include "platform/files/game_files.h"
#include "platform/xact/audio_engine.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    Bytes bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

const Bytes& goodWaveBank() {
    static const Bytes bytes = readBytes(generatedBanks() + ".xwb");
    return bytes;
}

const Bytes& goodSoundBank() {
    static const Bytes bytes = readBytes(generatedBanks() + ".xsb");
    return bytes;
}

Bytes truncated(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes withWord(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// A folder of the test's own holding the banks a case gives.
class BankFolder {
  public:
    BankFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("keelar-banks-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~BankFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string base() const { return (path_ / "Keelar").string(); }
    void write(const std::string& ending, const std::optional<Bytes>& bytes) const {
        const fs::path file = path_ / ("Keelar" + ending);
        fs::remove_all(file);
        if (bytes) {
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()),
                       static_cast<std::streamsize>(bytes->size()));
        }
    }

  private:
    fs::path path_;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Loads the banks, and expects them refused with one line on stderr that names the
// file and the fault, nothing loaded, no bank left in the engine, and every cue
// call doing nothing.
void expectRefused(SoundEngine& engine, const std::string& base, const std::string& file,
                   const std::string& fault) {
    testing::internal::CaptureStderr();
    const bool loaded = engine.loadBanks(base);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(engine.isLoaded());
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(base + file + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(fault), std::string::npos) << lines[0];
    const AudioCensus left = audioOutputEngine()->census();
    EXPECT_EQ(left.waveBanks, 0u);
    EXPECT_EQ(left.soundBanks, 0u);
    EXPECT_EQ(engine.playCue("Menu"), audioInvalidCall);
    engine.stopCue("Menu");
    engine.doWork();
}

struct BadBanks {
    const char* what;
    std::optional<Bytes> waveBank;
    std::optional<Bytes> soundBank;
    const char* file;   // the ending the line names
    const char* fault;  // part of what it says
};

// Each case's banks, loaded in turn into one engine, refused as expectRefused says.
void expectEachRefused(const std::vector<BadBanks>& cases) {
    BankFolder folder;
    SoundEngine engine;
    for (const BadBanks& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(".xwb", c.waveBank);
        folder.write(".xsb", c.soundBank);
        expectRefused(engine, folder.base(), c.file, c.fault);
    }
}

TEST(SoundEngineBanks, RefusesWhatCannotBeReadOrDoesNotFit) {
    // The wave bank names itself at 52 + 8; its first entry's length is at 148 + 12.
    const std::vector<BadBanks> cases = {
        {"no files", std::nullopt, std::nullopt, ".xwb", "cannot open"},
        {"a wave bank without its sound bank", goodWaveBank(), std::nullopt, ".xsb", "cannot open"},
        {"an empty wave bank", Bytes{}, goodSoundBank(), ".xwb", "ends inside the header"},
        {"garbage for a wave bank", Bytes(4000, 0x5A), goodSoundBank(), ".xwb",
         "is not a wave bank"},
        {"a wave bank cut in its entries", truncated(goodWaveBank(), 200), goodSoundBank(), ".xwb",
         "runs past the end"},
        {"a wave bank cut in its waves", truncated(goodWaveBank(), goodWaveBank().size() / 2),
         goodSoundBank(), ".xwb", "runs past the end"},
        {"a wave longer than the wave data", withWord(goodWaveBank(), 148 + 12, 0x7FFFFFFF),
         goodSoundBank(), ".xwb", "wave 0 lies outside the wave data"},
        {"a wave bank of another name", withWord(goodWaveBank(), 60, 0x6568744F), goodSoundBank(),
         ".xsb", "which is not loaded"},
        {"garbage for a sound bank", goodWaveBank(), Bytes(300, 0xA5), ".xsb",
         "is not a sound bank"},
        {"a sound bank cut in its sounds", goodWaveBank(), truncated(goodSoundBank(), 230), ".xsb",
         "ends inside"},
        {"a cue pointing past the sounds", goodWaveBank(),
         withWord(goodSoundBank(), 38, static_cast<std::uint32_t>(goodSoundBank().size() + 9)),
         ".xsb", "the header puts the complex cue table at"},
    };
    expectEachRefused(cases);
}

// Every feature of the format the engine cannot play, or that refers to what
// the engine lacks, is named in the one line that refuses its bank.
TEST(SoundEngineBanks, EachRefusedFeatureNamesItselfInItsLine) {
    constexpr std::size_t bankFlags = 52;
    constexpr std::size_t firstFormat = 148 + 4;
    const std::uint32_t stereo48k = 2 << 2 | 48000 << 5;
    const auto soundBankWith = [](auto change) {
        BankCue cue{"Menu", 0, true, 500};
        change(cue);
        return encodeSoundBank("Keelar", "Keelar", {cue});
    };
    const Bytes bareWaves = soundBankWith([](BankCue& c) { c.variation = {0, 1}; });
    const std::uint32_t table = bareWaves[50] | bareWaves[51] << 8;
    Bytes eventOfNoType = soundBankWith([](BankCue&) {});
    eventOfNoType[202 + 20] = 2;
    const std::vector<BadBanks> cases = {
        {"a streaming wave bank", withWord(goodWaveBank(), bankFlags, 0x00010001), goodSoundBank(),
         ".xwb", "is a streaming bank"},
        {"compact entries", withWord(goodWaveBank(), bankFlags, 0x00030000), goodSoundBank(),
         ".xwb", "has compact entries"},
        {"seek tables", withWord(goodWaveBank(), bankFlags, 0x00090000), goodSoundBank(), ".xwb",
         "has seek tables"},
        {"a big-endian wave bank", withWord(goodWaveBank(), 0, 0x57424E44), goodSoundBank(), ".xwb",
         "big-endian"},
        {"an xWMA wave", withWord(goodWaveBank(), firstFormat, 3 | stereo48k), goodSoundBank(),
         ".xwb", "wave 0 is xWMA"},
        {"an XMA wave", withWord(goodWaveBank(), firstFormat, 0x80000001 | stereo48k),
         goodSoundBank(), ".xwb", "wave 0 is XMA"},
        {"a runtime parameter curve", goodWaveBank(),
         soundBankWith([](BankCue& c) { c.curves = {77}; }), ".xsb",
         "sound 0 uses the runtime parameter curve at 77"},
        {"an effect preset", goodWaveBank(),
         soundBankWith([](BankCue& c) { c.effectPresets = {77}; }), ".xsb",
         "sound 0 uses the effect preset at 77"},
        {"an interactive variation", goodWaveBank(), soundBankWith([](BankCue& c) {
             c.variation = {0, 1};
             c.interactiveVariable = 0;
         }),
         ".xsb", "cue 0 is interactive on variable 0"},
        {"a variation table of bare waves", goodWaveBank(), withWord(bareWaves, table + 2, 0),
         ".xsb", "variation table plays waves without sounds"},
        {"an event of no known type", goodWaveBank(), eventOfNoType, ".xsb",
         "event 0 is of type 2, which the engine does not know"},
    };
    expectEachRefused(cases);
}

// Global settings the engine refuses are left out after one line naming the
// file: the engine starts with its own, and the game's banks load.
TEST(SoundEngineBanks, RefusedGlobalSettingsAreLeftOutAfterOneLine) {
    const fs::path folder =
        fs::temp_directory_path() / ("keelar-settings-" + std::to_string(getpid()));
    fs::create_directories(folder / "Audio");
    std::ofstream(folder / "Audio" / "Keelar.xgs", std::ios::binary) << "XGSF and nothing more";
    const std::vector<std::string> roots = gameRoots();
    setGameRoots({folder.string()});
    testing::internal::CaptureStderr();
    {
        SoundEngine engine;
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("Audio/Keelar.xgs: left out"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("has content version"), std::string::npos) << lines[0];
        EXPECT_TRUE(engine.loadBanks(generatedBanks()));
        EXPECT_EQ(engine.playCue("Menu"), audioOk);
    }
    setGameRoots(roots);
    fs::remove_all(folder);
}

TEST(SoundEngineBanks, RefusesEitherFileCutAnywhere) {
    BankFolder folder;
    SoundEngine engine;
    folder.write(".xwb", goodWaveBank());
    for (std::size_t size = 0; size < goodSoundBank().size(); size += 7) {
        SCOPED_TRACE("sound bank cut at " + std::to_string(size));
        folder.write(".xsb", truncated(goodSoundBank(), size));
        expectRefused(engine, folder.base(), ".xsb", "");
    }
    folder.write(".xsb", goodSoundBank());
    // Every table lies in the first few hundred bytes; then a few cuts in the waves.
    std::vector<std::size_t> cuts;
    for (std::size_t size = 0; size < 700; size += 11) {
        cuts.push_back(size);
    }
    for (std::size_t part = 1; part < 8; ++part) {
        cuts.push_back(goodWaveBank().size() * part / 8);
    }
    cuts.push_back(goodWaveBank().size() - 1);
    for (std::size_t size : cuts) {
        SCOPED_TRACE("wave bank cut at " + std::to_string(size));
        folder.write(".xwb", truncated(goodWaveBank(), size));
        expectRefused(engine, folder.base(), ".xwb", "");
    }
}

TEST(SoundEngineBanks, AFolderInPlaceOfABankIsRefused) {
    BankFolder folder;
    folder.write(".xsb", goodSoundBank());
    fs::create_directories(folder.base() + ".xwb");
    SoundEngine engine;
    expectRefused(engine, folder.base(), ".xwb", "is a folder, not a file");
}

TEST(SoundEngineBanks, ALaterLoadReplacesTheBanksAndAFailedOneLeavesNone) {
    BankFolder folder;
    folder.write(".xwb", goodWaveBank());
    folder.write(".xsb", goodSoundBank());
    SoundEngine engine;
    ASSERT_TRUE(engine.loadBanks(folder.base()));
    EXPECT_EQ(engine.playCue("Menu"), audioOk);
    ASSERT_TRUE(engine.loadBanks(folder.base()));
    EXPECT_TRUE(engine.isLoaded());
    EXPECT_EQ(engine.playCue("Cannon"), audioOk);

    folder.write(".xsb", std::nullopt);
    expectRefused(engine, folder.base(), ".xsb", "cannot open");
    engine.unloadBanks();  // nothing loaded: nothing to do
    EXPECT_FALSE(engine.isLoaded());
}

// The game's cues are looked up once, when the banks load: one the sound bank
// lacks (here spelt another way) is named then, once, and plays nothing, while
// the others play.
TEST(SoundEngineBanks, AGameCueTheBankLacksIsNamedOnceWhenTheBanksLoad) {
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    for (const GameCueName& cue : gameCues) {
        const std::string name = cue.cue == GameCue::ShotGun ? "Shotgun" : cue.name;
        cues.push_back({name, std::uint16_t(waves.size()), false, 50});
        waves.push_back({name, 48000, 1, std::vector<std::int16_t>(480, 1000), false});
    }
    BankFolder folder;
    folder.write(".xwb", encodeWaveBank("Keelar", waves));
    folder.write(".xsb", encodeSoundBank("Keelar", "Keelar", cues));
    SoundEngine engine;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.loadBanks(folder.base()));
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind(folder.base() + ".xsb: no cue \"ShotGun\"", 0), 0u) << lines[0];

    testing::internal::CaptureStderr();
    for (int shot = 0; shot < 3; ++shot) {
        EXPECT_NE(engine.playCue(GameCue::ShotGun), audioOk);
        EXPECT_EQ(engine.playCue(GameCue::Cannon), audioOk);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine.cueStarts("Cannon"), 3u);
    EXPECT_EQ(engine.cueStarts("Shotgun"), 0u);
}

TEST(SoundEngineBanks, UnloadedBanksPlayNothing) {
    SoundEngine engine;
    ASSERT_TRUE(engine.loadBanks(generatedBanks()));
    engine.unloadBanks();
    EXPECT_FALSE(engine.isLoaded());
    EXPECT_EQ(engine.playCue("Menu"), audioInvalidCall);
}

// The platform's engine on its own, without the sound engine above it.
class AudioEngineAlone : public testing::Test {
  protected:
    void SetUp() override {
        std::string fault;
        ASSERT_EQ(createAudioEngine(0, &engine_, fault), audioOk) << fault;
        ASSERT_EQ(engine_->initialize({250}), audioOk) << engine_->lastFault();
    }
    void TearDown() override {
        if (engine_ != nullptr) {
            engine_->release();
        }
    }
    AudioEngine* engine_ = nullptr;
};

TEST_F(AudioEngineAlone, ACueWhoseWaveBankIsGoneIsRefusedBeforeTheMixerSeesIt) {
    WaveBank* waves = nullptr;
    SoundBank* sounds = nullptr;
    ASSERT_EQ(engine_->createInMemoryWaveBank(goodWaveBank().data(),
                                              std::uint32_t(goodWaveBank().size()), 0, 0, &waves),
              audioOk);
    ASSERT_EQ(engine_->createSoundBank(goodSoundBank().data(),
                                       std::uint32_t(goodSoundBank().size()), 0, 0, &sounds),
              audioOk);
    const std::uint16_t cannon = sounds->cueIndex("Cannon");
    EXPECT_EQ(sounds->play(cannon, 0, 0), audioOk);
    EXPECT_EQ(sounds->instancesStarted(cannon), 1u);
    waves->destroy();
    EXPECT_EQ(sounds->play(cannon, 0, 0), audioInvalidCall);
    EXPECT_EQ(sounds->instancesStarted(cannon), 1u);
    engine_->doWork();
    const AudioCensus left = engine_->census();
    EXPECT_EQ(left.cueInstances, 0u);
    EXPECT_EQ(left.voices, 0u);
    EXPECT_EQ(left.waveBanks, 0u);
    EXPECT_EQ(left.soundBanks, 1u);
}

TEST_F(AudioEngineAlone, AfterShutdownNothingReachesItsOutput) {
    SoundOutput video;
    ASSERT_TRUE(video.open(48000, 2));
    const std::int16_t samples[960] = {};
    video.queue(samples, 960);
    EXPECT_EQ(video.queuedFrames(), 480u);
    EXPECT_EQ(audioOutputEngine(), engine_);
    ASSERT_EQ(engine_->shutDown(), audioOk);
    EXPECT_EQ(audioOutputEngine(), nullptr);
    EXPECT_FALSE(video.isOpen());
    video.queue(samples, 960);  // into nothing, and nothing freed is touched
    EXPECT_EQ(video.queuedFrames(), 0u);
    video.start();
    WaveBank* waves = nullptr;
    EXPECT_EQ(engine_->createInMemoryWaveBank(goodWaveBank().data(),
                                              std::uint32_t(goodWaveBank().size()), 0, 0, &waves),
              audioInvalidCall);
    EXPECT_EQ(waves, nullptr);
    video.close();
}

// SDL names its drivers; one it does not know stands for a machine without sound.
TEST(SoundEngineWithoutAudio, RunsSilentAfterOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    std::optional<SoundEngine> engine(std::in_place);
    const bool loaded = engine->loadBanks(generatedBanks());
    const AudioResult played = engine->playCue("Menu");
    engine->stopCue("Menu");
    engine->doWork();
    engine.reset();
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(played, audioInvalidCall);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("audio: playing without sound: cannot start the audio", 0), 0u)
        << lines[0];
}

}  // namespace
