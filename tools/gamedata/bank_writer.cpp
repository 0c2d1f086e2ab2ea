#include "bank_writer.h"

#include <algorithm>
#include <cstdlib>

#include "output_file.h"
#include "platform/files/report.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The version of the engine's content these banks are written for.
constexpr std::uint32_t contentVersion = 46;
constexpr std::uint32_t waveBankHeaderVersion = 44;
constexpr std::uint16_t soundBankToolVersion = 43;

constexpr std::uint32_t waveBankHeaderSize = 52;
constexpr std::uint32_t waveBankDataSize = 96;
constexpr std::uint32_t waveEntrySize = 24;
constexpr std::uint32_t nameSize = 64;
constexpr std::uint32_t waveAlignment = 4;
constexpr std::uint32_t entryNamesFlag = 0x00010000;

constexpr std::uint32_t soundBankHeaderSize = 138;
constexpr std::uint8_t windowsPlatform = 1;
constexpr std::uint8_t complexSound = 0x01;
constexpr std::uint8_t cueOfOneSound = 0x04;
constexpr std::uint32_t complexCueSize = 15;
constexpr std::uint8_t mostInstances = 255;
constexpr std::uint32_t playWaveEvent = 1;
constexpr std::uint8_t eventSeparator = 0xFF;
constexpr std::uint8_t loopForever = 255;
// The engine's own categories when no settings file gives it any.
constexpr std::uint16_t defaultCategory = 1;
constexpr std::uint16_t musicCategory = 2;
// A volume byte of 180 is 0 dB: the waves carry their own levels.
constexpr std::uint8_t unityVolume = 180;
constexpr std::uint32_t none = 0xFFFFFFFF;

void put8(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
}

void putName(Bytes& out, const std::string& name) {
    if (name.size() >= nameSize) {
        reportFault("keelar-gamedata", "bank name '" + name + "' is too long");
        std::abort();
    }
    Bytes field(nameSize, 0);
    std::copy(name.begin(), name.end(), field.begin());
    out.insert(out.end(), field.begin(), field.end());
}

void padTo(Bytes& out, std::size_t alignment) {
    while (out.size() % alignment != 0) {
        out.push_back(0);
    }
}

// The packed format word of an entry: PCM, channels, rate, bytes per frame, 16 bits.
std::uint32_t pcm16Format(const BankWave& wave) {
    const std::uint32_t blockAlign = 2 * wave.channels;
    return std::uint32_t(wave.channels) << 2 | std::uint32_t(wave.sampleRate) << 5 |
           blockAlign << 23 | 1u << 31;
}

}  // namespace

std::vector<std::uint8_t> encodeWaveBank(const std::string& bankName,
                                         const std::vector<BankWave>& waves) {
    const auto count = static_cast<std::uint32_t>(waves.size());
    const std::uint32_t metadataOffset = waveBankHeaderSize + waveBankDataSize;
    const std::uint32_t namesOffset = metadataOffset + count * waveEntrySize;
    const std::uint32_t namesLength = count * nameSize;
    std::uint32_t dataOffset = namesOffset + namesLength;
    dataOffset += (waveAlignment - dataOffset % waveAlignment) % waveAlignment;

    Bytes data;
    Bytes entries;
    for (const BankWave& wave : waves) {
        padTo(data, waveAlignment);
        const auto frames = static_cast<std::uint32_t>(wave.samples.size() / wave.channels);
        put32(entries, frames << 4);
        put32(entries, pcm16Format(wave));
        put32(entries, static_cast<std::uint32_t>(data.size()));
        put32(entries, frames * wave.channels * 2);
        put32(entries, 0);
        put32(entries, wave.loops ? frames : 0);
        const std::size_t at = data.size();
        data.resize(at + 2 * wave.samples.size());
        for (std::size_t i = 0; i < wave.samples.size(); ++i) {
            const auto sample = static_cast<std::uint16_t>(wave.samples[i]);
            data[at + 2 * i] = static_cast<std::uint8_t>(sample);
            data[at + 2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
        }
    }

    Bytes out;
    out.insert(out.end(), {'W', 'B', 'N', 'D'});
    put32(out, contentVersion);
    put32(out, waveBankHeaderVersion);
    const std::uint32_t segments[5][2] = {{waveBankHeaderSize, waveBankDataSize},
                                          {metadataOffset, count * waveEntrySize},
                                          {namesOffset, 0},
                                          {namesOffset, namesLength},
                                          {dataOffset, static_cast<std::uint32_t>(data.size())}};
    for (const auto& segment : segments) {
        put32(out, segment[0]);
        put32(out, segment[1]);
    }
    put32(out, entryNamesFlag);
    put32(out, count);
    putName(out, bankName);
    put32(out, waveEntrySize);
    put32(out, nameSize);
    put32(out, waveAlignment);
    put32(out, 0);  // no compact format
    put32(out, 0);  // build time, left out so that every build writes the same bytes
    put32(out, 0);
    out.insert(out.end(), entries.begin(), entries.end());
    for (const BankWave& wave : waves) {
        putName(out, wave.name);
    }
    out.resize(dataOffset, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> encodeSoundBank(const std::string& bankName,
                                          const std::string& waveBankName,
                                          const std::vector<BankCue>& cues) {
    const auto count = static_cast<std::uint32_t>(cues.size());
    constexpr std::uint32_t soundSize = 36;  // header 10, one track 9, one event 17
    const std::uint32_t waveBankNamesOffset = soundBankHeaderSize;
    const std::uint32_t soundsOffset = waveBankNamesOffset + nameSize;
    const std::uint32_t cuesOffset = soundsOffset + count * soundSize;
    const std::uint32_t cueNamesOffset = cuesOffset + count * complexCueSize;
    std::uint32_t cueNamesLength = 0;
    for (const BankCue& cue : cues) {
        cueNamesLength += static_cast<std::uint32_t>(cue.name.size() + 1);
    }

    Bytes out;
    out.insert(out.end(), {'S', 'D', 'B', 'K'});
    put16(out, contentVersion);
    put16(out, soundBankToolVersion);
    put16(out, 0);  // checksum, which the engine does not read
    put32(out, 0);  // last modified, left out like the wave bank's build time
    put32(out, 0);
    put8(out, windowsPlatform);
    put16(out, 0);      // simple cues
    put16(out, count);  // complex cues, which fade out
    put16(out, 0);
    put16(out, 0);      // cue hash entries: there is no hash table
    put8(out, 1);       // wave banks
    put16(out, count);  // sounds, one for each cue
    put16(out, cueNamesLength);
    put16(out, 0);
    put32(out, none);  // simple cues
    put32(out, cuesOffset);
    put32(out, cueNamesOffset);
    put32(out, none);
    put32(out, none);  // variation tables
    put32(out, none);  // transition tables
    put32(out, waveBankNamesOffset);
    put32(out, none);  // cue hash table
    put32(out, none);  // cue name index
    put32(out, soundsOffset);
    putName(out, bankName);
    putName(out, waveBankName);

    for (const BankCue& cue : cues) {
        const auto trackEvents = static_cast<std::uint32_t>(out.size()) + 10 + 9;
        put8(out, complexSound);
        put16(out, cue.music ? musicCategory : defaultCategory);
        put8(out, unityVolume);
        put16(out, 0);  // pitch
        put8(out, 0);   // priority
        put16(out, soundSize);
        put8(out, 1);  // tracks
        put8(out, unityVolume);
        put32(out, trackEvents);
        put16(out, 0);  // no filter
        put16(out, 0);
        put8(out, 1);               // events
        put32(out, playWaveEvent);  // at time 0
        put16(out, 0);              // no random offset
        put8(out, eventSeparator);
        put8(out, 0);  // wave flags
        put16(out, cue.wave);
        put8(out, 0);  // the bank's first wave bank
        put8(out, cue.music ? loopForever : 0);
        put16(out, 0);  // position
        put16(out, 0);  // angle
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        put8(out, cueOfOneSound);
        put32(out, soundsOffset + i * soundSize);
        put32(out, none);  // no transition table
        put8(out, mostInstances);
        put16(out, 0);  // no fade in
        put16(out, cues[i].fadeOutMilliseconds);
        put8(out, 0);  // past the limit, fail
    }
    for (const BankCue& cue : cues) {
        out.insert(out.end(), cue.name.begin(), cue.name.end());
        out.push_back(0);
    }
    return out;
}
