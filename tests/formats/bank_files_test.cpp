#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bank_writer.h"
#include "formats/sound_bank_file.h"
#include "formats/wave_bank_file.h"
#include "global_settings_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    Bytes bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The banks the build generates: five waves and five cues, one sound each.
const Bytes& waveBankBytes() {
    static const Bytes bytes = readBytes(std::string(KEELAR_GAME_PATH) + "/Audio/Keelar.xwb");
    return bytes;
}

const Bytes& soundBankBytes() {
    static const Bytes bytes = readBytes(std::string(KEELAR_GAME_PATH) + "/Audio/Keelar.xsb");
    return bytes;
}

// Where the generated banks keep what the cases change.
namespace at {
constexpr std::size_t waveDataRegion = 12 + 4 * 8;
constexpr std::size_t waveBankData = 52;
constexpr std::size_t waveCount = waveBankData + 4;
constexpr std::size_t waveEntrySize = waveBankData + 4 + 4 + 64;
constexpr std::size_t firstEntry = 52 + 96;
constexpr std::size_t soundCount = 28;
constexpr std::size_t soundTableOffset = 70;
constexpr std::size_t firstSound = 202;
constexpr std::size_t firstCue = 202 + 5 * 36;
}  // namespace at

std::uint32_t u32At(const Bytes& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           std::uint32_t(bytes[offset + 3]) << 24;
}

Bytes patched(Bytes bytes, std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// A change to a file's bytes, and part of the reason its reader must then give.
struct Patch {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    int width;
    const char* reason;
};

// Each patched copy of bytes is refused for its reason; read(copy, error)
// returns whether the reader took it.
template <typename Read>
void expectEachRefused(const Bytes& bytes, const std::vector<Patch>& patches, Read read) {
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        const Bytes changed = patched(bytes, p.offset, p.value, p.width);
        std::string error;
        EXPECT_FALSE(read(changed, error));
        EXPECT_NE(error.find(p.reason), std::string::npos) << error;
    }
}

TEST(WaveBankFile, ReadsTheGeneratedBank) {
    WaveBankFile bank;
    std::string error;
    ASSERT_TRUE(readWaveBankFile(waveBankBytes().data(), waveBankBytes().size(), bank, error))
        << error;
    EXPECT_EQ(bank.name, "Keelar");
    ASSERT_EQ(bank.entries.size(), 5u);
    const WaveBankEntry& menu = bank.entries[0];
    EXPECT_EQ(menu.name, "Menu");
    EXPECT_EQ(menu.channels, 2);
    EXPECT_EQ(menu.sampleRate, 48000);
    EXPECT_EQ(menu.bitsPerSample, 16);
    EXPECT_EQ(menu.blockAlign, 4) << "two channels of two bytes";
    EXPECT_EQ(menu.dataLength, menu.frames * 4u);
    EXPECT_EQ(menu.loopStart, 0u);
    EXPECT_EQ(menu.loopFrames, menu.frames);
    const WaveBankEntry& cannon = bank.entries[2];
    EXPECT_EQ(cannon.name, "Cannon");
    EXPECT_EQ(cannon.channels, 1);
    EXPECT_EQ(cannon.blockAlign, 2);
    EXPECT_EQ(cannon.loopFrames, 0u);
    EXPECT_EQ(cannon.dataOffset, menu.dataOffset + menu.dataLength + bank.entries[1].dataLength);
    EXPECT_EQ(bank.entries[4].dataOffset + bank.entries[4].dataLength, waveBankBytes().size());
}

TEST(WaveBankFile, RefusesItCutAnywhereBeforeItsLastWaveEnds) {
    const Bytes& bytes = waveBankBytes();
    WaveBankFile bank;
    std::string error;
    std::vector<std::size_t> cuts;
    for (std::size_t size = 0; size < 2048; ++size) {
        cuts.push_back(size);
    }
    for (std::size_t size = 2048; size < bytes.size(); size += 4093) {
        cuts.push_back(size);
    }
    for (std::size_t size : cuts) {
        EXPECT_FALSE(readWaveBankFile(bytes.data(), size, bank, error)) << "cut at " << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(WaveBankFile, RefusesCountsOffsetsAndFormatsThatDoNotFit) {
    const std::size_t entry = at::firstEntry;
    const std::uint32_t waveDataLength = u32At(waveBankBytes(), at::waveDataRegion + 4);
    const std::vector<Patch> cases = {
        {"big-endian", 0, 0x57424E44, 4, "big-endian"},
        {"an old version", 4, 42, 4, "content version 42"},
        {"a newer version", 4, 47, 4, "content version 47"},
        {"an unknown header version", 8, 45, 4, "header version 45"},
        {"wave data past the end", at::waveDataRegion, 0x7FFFFFF0, 4, "the wave data runs past"},
        {"bank data past the end", 12, 0xFFFFFF00, 4, "the bank data runs past"},
        {"a short bank data region", 16, 95, 4, "the bank data is 95 bytes"},
        {"a streaming bank", at::waveBankData, 0x00010001, 4, "streaming"},
        {"compact entries", at::waveBankData, 0x00030000, 4, "compact"},
        {"seek tables", at::waveBankData, 0x00090000, 4, "seek tables"},
        {"more waves than entries", at::waveCount, 6, 4, "counts 6 waves"},
        {"a huge count", at::waveCount, 0xFFFFFFFF, 4, "counts 4294967295 waves"},
        {"wider entries", at::waveEntrySize, 28, 4, "entries of 28 bytes"},
        {"an empty wave", entry, 0, 4, "wave 0 is empty"},
        {"a wave longer than its data", entry, 0xFFFFFFF0, 4, "wave 0 lasts"},
        {"an XMA wave", entry + 4, 0x80000001 | 2 << 2 | 48000 << 5, 4,
         "wave 0 is XMA, which the installed audio engine cannot decode"},
        {"an xWMA wave", entry + 4, 0x00000003 | 2 << 2 | 48000 << 5, 4,
         "wave 0 is xWMA, which the installed audio engine cannot decode"},
        {"no channels", entry + 4, 0x80000000 | 48000 << 5, 4, "wave 0 has 0 channels"},
        {"three channels", entry + 4, 0x80000000 | 3 << 2 | 48000 << 5, 4, "has 3 channels"},
        {"six channels", entry + 4, 0x80000000 | 6 << 2 | 48000 << 5, 4, "has 6 channels"},
        {"a rate too low", entry + 4, 0x80000000 | 2 << 2 | 500 << 5, 4, "sample rate of 500"},
        {"data past the wave data", entry + 8, 0x7FFFFFFF, 4, "outside the wave data"},
        {"data one byte past the wave data", entry + 12, waveDataLength + 1, 4,
         "outside the wave data"},
        {"names short of one wave's", 12 + 3 * 8 + 4, 5 * 64 - 1, 4,
         "the entry names are fewer than its waves"},
        {"an odd start", entry + 8, 1, 4, "odd byte"},
        {"a loop past the end", entry + 16, 100, 4, "loop region"},
        {"a loop starting past the end", entry + 16, 0x0FFFFFFF, 4, "loop region"},
    };
    expectEachRefused(waveBankBytes(), cases, [](const Bytes& bytes, std::string& error) {
        WaveBankFile bank;
        const bool taken = readWaveBankFile(bytes.data(), bytes.size(), bank, error);
        EXPECT_TRUE(bank.entries.empty());
        return taken;
    });
}

// A bank of one MS-ADPCM wave of three blocks of 128 frames, 70 bytes a
// channel, the last block part silence.
Bytes adpcmBank(int channels) {
    BankWave wave{"Chord", 22050, channels, {}, false, true};
    for (int i = 0; i < 300 * channels; ++i) {
        wave.samples.push_back(static_cast<std::int16_t>((i * 997) % 20000 - 10000));
    }
    return encodeWaveBank("Adpcm", {wave});
}

TEST(WaveBankFile, ReadsMsAdpcmWavesInTheBlocksTheEngineDecodes) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Bytes bytes = adpcmBank(channels);
        WaveBankFile bank;
        std::string error;
        ASSERT_TRUE(readWaveBankFile(bytes.data(), bytes.size(), bank, error)) << error;
        ASSERT_EQ(bank.entries.size(), 1u);
        const WaveBankEntry& wave = bank.entries[0];
        EXPECT_EQ(wave.encoding, WaveEncoding::adpcm);
        EXPECT_EQ(wave.channels, channels);
        EXPECT_EQ(wave.sampleRate, 22050);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.blockBytes, 70u * channels);
        EXPECT_EQ(wave.framesPerBlock, 128u);
        EXPECT_EQ(wave.frames, 3u * 128) << "whole blocks, the last filled with silence";
        EXPECT_EQ(wave.dataLength, 3u * 70 * channels);
    }
}

TEST(WaveBankFile, RefusesMsAdpcmWavesWhoseBlocksDoNotHoldThem) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        bool accepted;
        const char* reason;
    };
    const std::size_t entry = at::firstEntry;
    const std::uint32_t format = u32At(adpcmBank(1), entry + 4);
    const Case cases[] = {
        {"fewer frames than its blocks hold", entry, 383u << 4, true, ""},
        {"a frame more than its blocks hold", entry, 385u << 4, false,
         "wave 0 lasts 385 frames but holds 384"},
        {"data a byte short of its last block", entry + 12, 3 * 70 - 1, false,
         "wave 0 lasts 384 frames but holds 256"},
        {"longer blocks than were written", entry + 4, format + (1u << 23), false,
         "wave 0 lasts 384 frames but holds 260"},
        {"three channels", entry + 4, (format & ~(7u << 2)) | 3u << 2, false,
         "wave 0 has 3 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = patched(adpcmBank(1), c.offset, c.value, 4);
        WaveBankFile bank;
        std::string error;
        EXPECT_EQ(readWaveBankFile(bytes.data(), bytes.size(), bank, error), c.accepted) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SoundBankFile, ReadsTheGeneratedBank) {
    SoundBankFile bank;
    std::string error;
    ASSERT_TRUE(readSoundBankFile(soundBankBytes().data(), soundBankBytes().size(), bank, error))
        << error;
    EXPECT_EQ(bank.name, "Keelar");
    EXPECT_EQ(bank.waveBanks, std::vector<std::string>{"Keelar"});
    const char* names[] = {"Menu", "Game", "Cannon", "ShotGun", "Flamethrower"};
    ASSERT_EQ(bank.cues.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(bank.cues[i].name, names[i]);
        const SoundBankSound& sound = bank.sounds.at(bank.cues[i].sound);
        ASSERT_EQ(sound.tracks.size(), 1u);
        EXPECT_EQ(sound.tracks[0].wave, i);
        EXPECT_EQ(sound.tracks[0].loopCount, i < 2 ? 255 : 0);
        EXPECT_EQ(sound.category, i < 2 ? 2 : 1);
        // Stopped, a theme fades for a moment a player hears, an effect briefly.
        EXPECT_GE(bank.cues[i].fadeOutMilliseconds, i < 2 ? 200 : 10);
        EXPECT_LE(bank.cues[i].fadeOutMilliseconds, i < 2 ? 1000 : 100);
    }
}

TEST(SoundBankFile, RefusesItCutAnywhere) {
    const Bytes& bytes = soundBankBytes();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SoundBankFile bank;
        std::string error;
        EXPECT_FALSE(readSoundBankFile(bytes.data(), size, bank, error)) << "cut at " << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundBankFile, RefusesTablesAndReferencesThatDoNotFit) {
    const std::size_t sound = at::firstSound;
    const std::vector<Patch> cases = {
        {"big-endian", 0, 0x5344424B, 4, "big-endian"},
        {"garbage", 0, 0x12345678, 4, "is not a sound bank"},
        {"an old version", 4, 42, 2, "content version 42"},
        {"another tool", 6, 44, 2, "tool version 44"},
        {"another platform", 18, 2, 1, "platform 2"},
        {"more cues than 16 bits count", 19, 0xFFFF, 2, "more cues than"},
        {"more sounds than there are", at::soundCount, 6, 2, ""},
        {"fewer sounds than cues use", at::soundCount, 4, 2,
         "the header puts the complex cue table at"},
        {"no wave banks", 27, 0, 1, "the header puts the sound table at 202, not at 138"},
        {"the sound table elsewhere", at::soundTableOffset, 400, 4, "the sound table at 400"},
        {"the cue names past the end", 42, 0x7FFFFFFF, 4, "the cue names at 2147483647"},
        {"a hash table nobody wrote", 62, 300, 4, "cue hash table"},
        {"runtime curves nobody wrote", sound, 0x03, 1,
         "sound 0's runtime parameter curves take 3 bytes, not the 56756 it gives"},
        {"an effect preset nobody wrote", sound, 0x11, 1,
         "the header puts sound 0 track 0's events at 0, not at 224"},
        {"no tracks", sound + 9, 0, 1, "sound 0 has no tracks"},
        {"events elsewhere", sound + 11, 500, 4, "sound 0 track 0's events"},
        {"two events where one is written", sound + 19, 2, 1, "event 1 lacks its separator"},
        {"an event of no known type", sound + 20, 0x02, 4,
         "event 0 is of type 2, which the engine does not know"},
        {"an event of a type past the known", sound + 20, 0x1F, 4, "is of type 31"},
        {"no separator", sound + 26, 0x00, 1, "separator"},
        {"another wave bank", sound + 30, 1, 1, "plays from wave bank 1 of 1"},
        {"a variation table nobody wrote", at::firstCue, 0x00, 1,
         "the header puts the variation tables at"},
        {"a cue between sounds", at::firstCue + 1, sound + 1, 4, "cue 0 refers to no sound"},
        {"a name running off the end", 495 - 1, 'x', 1, "runs to the end"},
    };
    expectEachRefused(soundBankBytes(), cases, [](const Bytes& bytes, std::string& error) {
        SoundBankFile bank;
        return readSoundBankFile(bytes.data(), bytes.size(), bank, error);
    });
}

TEST(SoundBankFile, TakesEveryPlatformTheEngineTakesAndNothingAfterItsTables) {
    for (const std::uint32_t platform : {0u, 1u, 3u}) {
        const Bytes bytes = patched(soundBankBytes(), 18, platform, 1);
        SoundBankFile bank;
        std::string error;
        EXPECT_TRUE(readSoundBankFile(bytes.data(), bytes.size(), bank, error))
            << "platform " << platform << ": " << error;
    }
    Bytes longer = soundBankBytes();
    longer.push_back(0);
    SoundBankFile bank;
    std::string error;
    EXPECT_FALSE(readSoundBankFile(longer.data(), longer.size(), bank, error));
    EXPECT_EQ(error, "has 1 bytes after its last table");
}

TEST(BankFiles, RefuseNamesThatDoNotEndInTheirFields) {
    // The engine reads these names up to their zero byte.
    Bytes waves = waveBankBytes();
    std::fill(waves.begin() + at::waveBankData + 8, waves.begin() + at::waveBankData + 8 + 64, 'A');
    Bytes sounds = soundBankBytes();
    std::fill(sounds.begin() + 138, sounds.begin() + 138 + 64, 'A');
    WaveBankFile waveBank;
    SoundBankFile soundBank;
    std::string error;
    EXPECT_FALSE(readWaveBankFile(waves.data(), waves.size(), waveBank, error));
    EXPECT_EQ(error, "the bank's name does not end inside its field");
    EXPECT_FALSE(readSoundBankFile(sounds.data(), sounds.size(), soundBank, error));
    EXPECT_EQ(error, "a wave bank's name does not end inside its field");
}

TEST(SoundBankFile, FitsOnlyWaveBanksThatHoldItsWaves) {
    WaveBankFile waves;
    SoundBankFile sounds;
    std::string error;
    ASSERT_TRUE(readWaveBankFile(waveBankBytes().data(), waveBankBytes().size(), waves, error));
    ASSERT_TRUE(readSoundBankFile(soundBankBytes().data(), soundBankBytes().size(), sounds, error));
    const GlobalSettingsFile& settings = engineDefaultSettings();
    EXPECT_TRUE(soundBankFits(sounds, {waves}, settings, error)) << error;

    WaveBankFile other = waves;
    other.name = "Other";
    EXPECT_FALSE(soundBankFits(sounds, {other}, settings, error));
    EXPECT_NE(error.find("'Keelar', which is not loaded"), std::string::npos) << error;
    EXPECT_FALSE(soundBankFits(sounds, {}, settings, error));
    // The engine plays from the first bank of a name, as it finds them.
    WaveBankFile fewer = waves;
    fewer.entries.resize(4);
    EXPECT_FALSE(soundBankFits(sounds, {fewer, waves}, settings, error));
    EXPECT_NE(error.find("sound 4 plays wave 4 of 'Keelar', which has 4"), std::string::npos)
        << error;
    EXPECT_TRUE(soundBankFits(sounds, {other, waves}, settings, error)) << error;
    GlobalSettingsFile fewerCategories = settings;
    fewerCategories.categories.resize(2);
    EXPECT_FALSE(soundBankFits(sounds, {waves}, fewerCategories, error));
    EXPECT_NE(error.find("sound 0 is in category 2"), std::string::npos) << error;
}

// Settings with four categories, two variables, a curve on each (the second
// on the reverb's last parameter) and one reverb preset.
WrittenSettings writtenSettings() {
    GlobalSettings settings;
    settings.categories = {{"Global", 0xFFFF}, {"Default", 0}, {"Music", 0}, {"Ambience", 2}};
    settings.variables = {{"Distance", 0.25f}, {"Mood", 0.75f}};
    settings.curves = {{0, 0, {{0.0f, 0.0f}, {1.0f, -1200.0f}}},
                       {1, 5 + 21, {{0.0f, 0.0f}, {1.0f, 100.0f}}}};
    settings.reverbPresets = 1;
    return encodeGlobalSettings(settings);
}

TEST(GlobalSettingsFile, ReadsWhatTheWriterWrites) {
    const WrittenSettings written = writtenSettings();
    GlobalSettingsFile settings;
    std::string error;
    ASSERT_TRUE(readGlobalSettingsFile(written.bytes.data(), written.bytes.size(), settings, error))
        << error;
    ASSERT_EQ(settings.categories.size(), 4u);
    EXPECT_EQ(settings.categories[0].name, "Global");
    EXPECT_EQ(settings.categories[0].parent, noParentCategory);
    EXPECT_EQ(settings.categories[3].name, "Ambience");
    EXPECT_EQ(settings.categories[3].parent, 2);
    EXPECT_EQ(settings.variables, (std::vector<std::string>{"Distance", "Mood"}));
    EXPECT_EQ(settings.curves, written.curvesAt);
    EXPECT_EQ(settings.effectPresets, written.presetsAt);
    for (std::size_t size = 0; size < written.bytes.size(); ++size) {
        GlobalSettingsFile cut;
        EXPECT_FALSE(readGlobalSettingsFile(written.bytes.data(), size, cut, error))
            << "cut at " << size;
    }
}

TEST(GlobalSettingsFile, RefusesWhatDoesNotFitOrRefersToNothing) {
    const WrittenSettings written = writtenSettings();
    const Bytes& bytes = written.bytes;
    constexpr std::size_t categories = 77;
    constexpr std::size_t parent = 6;  // in a category's ten bytes
    const std::size_t curve = written.curvesAt[1];
    const std::size_t preset = written.presetsAt[0];
    const std::vector<Patch> cases = {
        {"big-endian", 0, 0x58475346, 4, "big-endian"},
        {"another file", 0, 0x4B424453, 4, "is not a global settings file"},
        {"an old version", 4, 42, 2, "content version 42"},
        {"another tool", 6, 43, 2, "tool version 43"},
        {"another platform", 18, 1, 1, "platform 1"},
        {"a holder past the categories", categories + 30 + parent, 4, 2,
         "category 3 is held by category 4 of 4"},
        {"categories holding each other", categories + parent, 1, 2,
         "category 0 is held by itself in a ring"},
        {"a curve on no variable", curve, 2, 2,
         "runtime parameter curve 1 follows variable 2 of 2"},
        {"a curve without points", curve + 2, 0, 1, "runtime parameter curve 1 has no points"},
        {"a curve on a parameter no preset has", curve + 3, 5 + 22, 2,
         "runtime parameter curve 1 drives effect parameter 22, which an effect preset lacks"},
        {"a preset short of the reverb's parameters", preset + 1, 21, 4,
         "effect preset 0 has 21 parameters, not the reverb's 22"},
        {"more parameters than the presets have", 31, 23, 2,
         "counts 23 effect parameters but its presets have 22"},
        {"the variables elsewhere", 37, 118, 4, "the header puts the variables at 118"},
        {"a name running off the end", bytes.size() - 1, 'x', 1, "runs to the end of the file"},
    };
    expectEachRefused(bytes, cases, [](const Bytes& changed, std::string& error) {
        GlobalSettingsFile settings;
        return readGlobalSettingsFile(changed.data(), changed.size(), settings, error);
    });
    Bytes longer = bytes;
    longer.push_back(0);
    GlobalSettingsFile settings;
    std::string error;
    EXPECT_FALSE(readGlobalSettingsFile(longer.data(), longer.size(), settings, error));
    EXPECT_EQ(error, "has 1 bytes after its last table");
}

// Sound banks that use the settings' curves, presets and variables fit only
// settings that declare them; without settings the engine declares none.
TEST(SoundBankFile, UsesOfTheGlobalSettingsFitOnlySettingsThatDeclareThem) {
    const WrittenSettings written = writtenSettings();
    GlobalSettingsFile settings;
    std::string error;
    ASSERT_TRUE(
        readGlobalSettingsFile(written.bytes.data(), written.bytes.size(), settings, error));
    WaveBankFile waves;
    ASSERT_TRUE(readWaveBankFile(waveBankBytes().data(), waveBankBytes().size(), waves, error));
    struct Case {
        const char* what;
        BankCue cue;
        const char* withSettings;  // the reason, empty when it fits
        const char* withoutSettings;
    };
    const auto cue = [](auto change) {
        BankCue c{"Tone", 0, false, 50};
        change(c);
        return c;
    };
    const std::uint32_t curve = written.curvesAt[0];
    const std::uint32_t preset = written.presetsAt[0];
    const Case cases[] = {
        {"a runtime parameter curve", cue([&](BankCue& c) { c.curves = {curve}; }), "",
         "sound 0 uses the runtime parameter curve at"},
        {"a curve the settings do not have", cue([&](BankCue& c) { c.curves = {curve + 1}; }),
         "sound 0 uses the runtime parameter curve at",
         "sound 0 uses the runtime parameter curve at"},
        {"an effect preset", cue([&](BankCue& c) { c.effectPresets = {preset}; }), "",
         "sound 0 uses the effect preset at"},
        {"a preset the settings do not have", cue([&](BankCue& c) { c.effectPresets = {curve}; }),
         "sound 0 uses the effect preset at", "sound 0 uses the effect preset at"},
        {"an interactive variation", cue([](BankCue& c) {
             c.variation = {0, 1};
             c.interactiveVariable = 1;
         }),
         "", "cue 0 is interactive on variable 1, which the global settings do not declare"},
        {"an interactive variation on no variable", cue([](BankCue& c) {
             c.variation = {0, 1};
             c.interactiveVariable = 2;
         }),
         "cue 0 is interactive on variable 2", "cue 0 is interactive on variable 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = encodeSoundBank("Keelar", "Keelar", {c.cue});
        SoundBankFile sounds;
        ASSERT_TRUE(readSoundBankFile(bytes.data(), bytes.size(), sounds, error)) << error;
        using Given = std::pair<const GlobalSettingsFile*, const char*>;
        for (const auto& [given, reason] : {Given(&settings, c.withSettings),
                                            Given(&engineDefaultSettings(), c.withoutSettings)}) {
            error.clear();
            EXPECT_EQ(soundBankFits(sounds, {waves}, *given, error), *reason == '\0') << error;
            EXPECT_NE(error.find(reason), std::string::npos) << error;
        }
    }
}

TEST(SoundBankFile, RefusesVariationTablesOfBareWavesAndOfUnknownEntries) {
    // Bare waves: the installed engine leaves such a wave behind once it has
    // played, pointing at its freed cue.
    const Bytes bytes = encodeSoundBank("Keelar", "Keelar", {{"Tone", 0, false, 50, {}, {0, 1}}});
    const std::uint32_t table = u32At(bytes, 50);
    struct Case {
        std::uint32_t entryType;
        const char* reason;
    };
    const Case cases[] = {
        {0, "cue 0's variation table plays waves without sounds"},
        {4, "cue 0's variation table plays waves without sounds"},
        {2, "cue 0's variation table has entries of type 2, which the engine does not know"},
        {7, "has entries of type 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryType);
        const Bytes patchedBytes = patched(bytes, table + 2, c.entryType << 3, 2);
        SoundBankFile sounds;
        std::string error;
        EXPECT_FALSE(readSoundBankFile(patchedBytes.data(), patchedBytes.size(), sounds, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(BankFiles, RefuseGarbageWithoutReadingPastIt) {
    // Bytes that look like each header, then noise: the readers must stop inside them.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Bytes noise(64 + seed * 7);
        unsigned state = seed;
        for (std::uint8_t& b : noise) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(state >> 24);
        }
        Bytes wave = noise;
        std::copy(waveBankBytes().begin(), waveBankBytes().begin() + 12, wave.begin());
        Bytes sound = noise;
        std::copy(soundBankBytes().begin(), soundBankBytes().begin() + 8, sound.begin());
        WaveBankFile waves;
        SoundBankFile sounds;
        std::string error;
        EXPECT_FALSE(readWaveBankFile(wave.data(), wave.size(), waves, error));
        EXPECT_FALSE(readSoundBankFile(sound.data(), sound.size(), sounds, error));
    }
}

}  // namespace
