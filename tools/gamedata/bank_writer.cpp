#include "bank_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "adpcm_encoder.h"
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
constexpr std::uint8_t soundCurves = 0x02;
constexpr std::uint8_t effectPresets = 0x10;
constexpr std::uint8_t cueOfOneSound = 0x04;
constexpr std::uint32_t complexCueSize = 15;
constexpr std::uint8_t mostInstances = 255;
constexpr std::uint32_t playWaveEvent = 1;
constexpr std::uint8_t eventSeparator = 0xFF;
constexpr std::uint8_t stopAtOnce = 0x01;
constexpr std::uint8_t stopWholeCue = 0x02;
constexpr std::uint8_t setValueEquation = 0x04;
constexpr std::uint8_t addEquation = 0x01;
constexpr std::uint32_t pitchRepeatingEvent = 16;
constexpr std::uint32_t volumeRepeatingEvent = 17;
constexpr std::uint8_t rampSetting = 0x01;
constexpr std::uint8_t loopForever = 255;
// The engine's own categories when no settings file gives it any.
constexpr std::uint16_t defaultCategory = 1;
constexpr std::uint16_t musicCategory = 2;
// A volume byte of 180 is 0 dB: the waves carry their own levels.
constexpr std::uint8_t unityVolume = 180;
constexpr std::uint32_t none = 0xFFFFFFFF;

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

constexpr std::uint32_t adpcmTag = 2;
// MS-ADPCM's block align field counts each channel's block bytes beyond 22.
constexpr std::uint32_t adpcmBlockAlignBase = 22;

// The packed format word of an entry: encoding, channels, rate, block align and
// for PCM whether 16 bits, whose block is a frame.
std::uint32_t formatOf(const BankWave& wave) {
    const std::uint32_t head = std::uint32_t(wave.channels) << 2 | std::uint32_t(wave.sampleRate)
                                                                       << 5;
    if (wave.adpcm) {
        const std::uint32_t blockAlign =
            std::uint32_t(adpcmBlockBytes(wave.channels) / wave.channels) - adpcmBlockAlignBase;
        return adpcmTag | head | blockAlign << 23;
    }
    const bool sixteen = wave.pcmBits == 16;
    const std::uint32_t blockAlign = std::uint32_t(wave.channels) * (sixteen ? 2 : 1);
    return head | blockAlign << 23 | (sixteen ? 1u << 31 : 0);
}

// How many frames the entry plays: an MS-ADPCM wave's whole last block, as
// the engine leaves a part of a block unplayed.
std::uint32_t framesOf(const BankWave& wave) {
    const auto frames = static_cast<std::uint32_t>(wave.samples.size() / wave.channels);
    if (!wave.adpcm) {
        return frames;
    }
    const std::uint32_t block = adpcmFramesPerBlock;
    return (frames + block - 1) / block * block;
}

// The wave's bytes as the entry's format holds them.
Bytes waveData(const BankWave& wave) {
    if (wave.adpcm) {
        return encodeAdpcm(wave.samples, wave.channels);
    }
    Bytes out;
    for (const std::int16_t sample : wave.samples) {
        if (wave.pcmBits == 16) {
            put16(out, static_cast<std::uint16_t>(sample));
        } else {
            out.push_back(eightBitSample(sample));
        }
    }
    return out;
}

}  // namespace

std::uint8_t eightBitSample(std::int16_t sample) {
    return static_cast<std::uint8_t>(std::clamp(128 + std::lround(sample / 256.0), 0l, 255l));
}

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
        const Bytes bytes = waveData(wave);
        const std::uint32_t frames = framesOf(wave);
        put32(entries, frames << 4);
        put32(entries, formatOf(wave));
        put32(entries, static_cast<std::uint32_t>(data.size()));
        put32(entries, static_cast<std::uint32_t>(bytes.size()));
        put32(entries, 0);
        put32(entries, wave.loops ? frames : 0);
        data.insert(data.end(), bytes.begin(), bytes.end());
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

namespace {

// A block naming what a sound uses of the global settings: its length, a
// count, then where each starts.
void putSettingsBlock(Bytes& out, const std::vector<std::uint32_t>& codes) {
    put16(out, static_cast<std::uint32_t>(2 + 1 + 4 * codes.size()));
    put8(out, static_cast<std::uint32_t>(codes.size()));
    for (const std::uint32_t code : codes) {
        put32(out, code);
    }
}

// An event's start: its type and time, no random offset, the separator.
void putEventHead(Bytes& out, std::uint32_t type, std::uint16_t milliseconds) {
    put32(out, type | std::uint32_t(milliseconds) << 5);
    put16(out, 0);
    put8(out, eventSeparator);
}

bool repeating(const BankEvent& event) {
    return event.repeats > 0 && event.rampMilliseconds == 0 &&
           (event.kind == BankEvent::Kind::pitch || event.kind == BankEvent::Kind::volume);
}

std::uint32_t typeOf(const BankEvent& event) {
    if (repeating(event)) {
        return event.kind == BankEvent::Kind::pitch ? pitchRepeatingEvent : volumeRepeatingEvent;
    }
    return static_cast<std::uint32_t>(event.kind);
}

// A track's events: its wave from time 0, then any others.
Bytes eventsOf(std::uint16_t wave, std::uint8_t loopCount, const std::vector<BankEvent>& others) {
    Bytes out;
    put8(out, static_cast<std::uint32_t>(1 + others.size()));
    putEventHead(out, playWaveEvent, 0);
    put8(out, 0);  // wave flags
    put16(out, wave);
    put8(out, 0);  // the bank's first wave bank
    put8(out, loopCount);
    put16(out, 0);  // position
    put16(out, 0);  // angle
    for (const BankEvent& event : others) {
        putEventHead(out, typeOf(event), event.milliseconds);
        switch (event.kind) {
            case BankEvent::Kind::stop:
                put8(out, stopAtOnce | (event.wholeCue ? stopWholeCue : 0));
                break;
            case BankEvent::Kind::pitch:
            case BankEvent::Kind::volume:
                if (event.rampMilliseconds > 0) {
                    put8(out, rampSetting);
                    putFloat(out, event.value);
                    // The installed engine reads its slope as the change a millisecond.
                    putFloat(out, (event.rampTo - event.value) /
                                      static_cast<float>(event.rampMilliseconds));
                    putFloat(out, 0.0f);  // the slope's own change, which the engine ignores
                    put16(out, event.rampMilliseconds);
                    break;
                }
                put8(out, 0);  // not a ramp
                put8(out, setValueEquation | (event.adds ? addEquation : 0));
                putFloat(out, event.value);
                putFloat(out, event.value);
                out.insert(out.end(), 5, 0);
                if (repeating(event)) {
                    put16(out, event.repeats);
                    put16(out, event.repeatMilliseconds);
                }
                break;
            case BankEvent::Kind::marker:
                put32(out, static_cast<std::uint32_t>(event.value));
                break;
        }
    }
    return out;
}

std::uint32_t categoryOf(const BankCue& cue) {
    if (cue.category >= 0) {
        return static_cast<std::uint32_t>(cue.category);
    }
    return cue.music ? musicCategory : defaultCategory;
}

// A sound of one or more tracks, each playing one wave from time 0.
Bytes soundOf(const BankCue& cue, std::uint32_t at) {
    std::vector<std::uint16_t> waves = {cue.wave};
    waves.insert(waves.end(), cue.moreTracks.begin(), cue.moreTracks.end());
    const auto tracks = static_cast<std::uint32_t>(waves.size());
    constexpr std::uint32_t trackSize = 9;  // volume, events, filter, frequency
    const std::vector<BankEvent> noEvents;
    std::vector<Bytes> events;
    const std::uint8_t loopCount = cue.music ? loopForever : cue.loopCount;
    for (std::size_t t = 0; t < waves.size(); ++t) {
        events.push_back(eventsOf(waves[t], loopCount, t == 0 ? cue.events : noEvents));
    }
    Bytes settings;
    if (!cue.curves.empty()) {
        putSettingsBlock(settings, cue.curves);
    }
    if (!cue.effectPresets.empty()) {
        putSettingsBlock(settings, cue.effectPresets);
    }
    const auto head = static_cast<std::uint32_t>(10 + settings.size());
    std::uint32_t eventsAt = at + head + tracks * trackSize;
    Bytes trackTable;
    for (const Bytes& trackEvents : events) {
        put8(trackTable, unityVolume);
        put32(trackTable, eventsAt);
        put16(trackTable, 0);  // no filter
        put16(trackTable, 0);
        eventsAt += static_cast<std::uint32_t>(trackEvents.size());
    }
    Bytes out;
    put8(out, complexSound | (cue.curves.empty() ? 0 : soundCurves) |
                  (cue.effectPresets.empty() ? 0 : effectPresets));
    put16(out, categoryOf(cue));
    put8(out, unityVolume);
    put16(out, 0);  // pitch
    put8(out, 0);   // priority
    put16(out, eventsAt - at);
    put8(out, tracks);
    out.insert(out.end(), settings.begin(), settings.end());
    out.insert(out.end(), trackTable.begin(), trackTable.end());
    for (const Bytes& trackEvents : events) {
        out.insert(out.end(), trackEvents.begin(), trackEvents.end());
    }
    return out;
}

// Sounds to choose from by equal weights, or by equal shares of a variable's
// values from 0 to 1.
Bytes variationOf(const std::vector<std::uint32_t>& soundsAt, std::int32_t variable) {
    constexpr std::uint16_t entriesOfSounds = 1 << 3;
    constexpr std::uint16_t interactiveEntries = 3 << 3;
    const bool interactive = variable >= 0;
    Bytes out;
    put16(out, static_cast<std::uint32_t>(soundsAt.size()));
    put16(out, interactive ? interactiveEntries : entriesOfSounds);
    put16(out, 0);
    put16(out, interactive ? static_cast<std::uint32_t>(variable) : 0xFFFF);
    const auto share = 1.0f / static_cast<float>(soundsAt.size());
    for (std::size_t i = 0; i < soundsAt.size(); ++i) {
        put32(out, soundsAt[i]);
        if (interactive) {
            putFloat(out, share * static_cast<float>(i));
            putFloat(out, share * static_cast<float>(i + 1));
            put32(out, 0);  // no linger
        } else {
            put8(out, 0);    // weights from 0
            put8(out, 255);  // to 255
        }
    }
    return out;
}

// One transition, into the cue's own sound, at any marker.
Bytes transitionOf(std::uint32_t soundAt) {
    Bytes out;
    put32(out, 1);
    put32(out, soundAt);
    put32(out, 0);  // from any marker of the source
    put32(out, none);
    put32(out, 0);  // to any of the destination
    put32(out, none);
    put16(out, 0);  // no fades
    put16(out, 0);
    put16(out, 0);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeSoundBank(const std::string& bankName,
                                          const std::string& waveBankName,
                                          const std::vector<BankCue>& cues, bool withHashTable) {
    const auto count = static_cast<std::uint32_t>(cues.size());
    const std::uint32_t waveBankNamesOffset = soundBankHeaderSize;
    const std::uint32_t soundsOffset = waveBankNamesOffset + nameSize;
    Bytes sounds;
    const auto addSound = [&](const BankCue& cue) {
        const auto at = soundsOffset + static_cast<std::uint32_t>(sounds.size());
        const Bytes sound = soundOf(cue, at);
        sounds.insert(sounds.end(), sound.begin(), sound.end());
        return at;
    };
    std::vector<std::uint32_t> soundAt;
    for (const BankCue& cue : cues) {
        soundAt.push_back(addSound(cue));
    }
    // A variation's choices are sounds of their own, after the cues' own.
    std::vector<std::vector<std::uint32_t>> choicesAt;
    for (const BankCue& cue : cues) {
        choicesAt.emplace_back();
        for (const std::uint16_t wave : cue.variation) {
            BankCue choice = cue;
            choice.wave = wave;
            choice.moreTracks.clear();
            choicesAt.back().push_back(addSound(choice));
        }
    }
    const auto soundCount = static_cast<std::uint32_t>(
        soundAt.size() +
        std::accumulate(choicesAt.begin(), choicesAt.end(), std::size_t(0),
                        [](std::size_t n, const auto& c) { return n + c.size(); }));
    const std::uint32_t cuesOffset = soundsOffset + static_cast<std::uint32_t>(sounds.size());
    const std::uint32_t variationsOffset = cuesOffset + count * complexCueSize;
    Bytes variations;
    std::vector<std::uint32_t> variationAt(count, none);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!cues[i].variation.empty()) {
            variationAt[i] = variationsOffset + static_cast<std::uint32_t>(variations.size());
            const Bytes table = variationOf(choicesAt[i], cues[i].interactiveVariable);
            variations.insert(variations.end(), table.begin(), table.end());
        }
    }
    const std::uint32_t transitionsOffset =
        variationsOffset + static_cast<std::uint32_t>(variations.size());
    Bytes transitions;
    std::vector<std::uint32_t> transitionAt(count, none);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (cues[i].transition) {
            transitionAt[i] = transitionsOffset + static_cast<std::uint32_t>(transitions.size());
            const Bytes table = transitionOf(soundAt[i]);
            transitions.insert(transitions.end(), table.begin(), table.end());
        }
    }
    const std::uint32_t hashOffset =
        transitionsOffset + static_cast<std::uint32_t>(transitions.size());
    const std::uint32_t hashEntries = withHashTable ? count : 0;
    const std::uint32_t nameIndexOffset = hashOffset + 2 * hashEntries;
    const std::uint32_t cueNamesOffset = nameIndexOffset + (withHashTable ? 6 * count : 0);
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
    put16(out, hashEntries);
    put8(out, 1);  // wave banks
    put16(out, soundCount);
    put16(out, cueNamesLength);
    put16(out, 0);
    put32(out, none);  // simple cues
    put32(out, cuesOffset);
    put32(out, cueNamesOffset);
    put32(out, none);
    put32(out, variations.empty() ? none : variationsOffset);
    put32(out, transitions.empty() ? none : transitionsOffset);
    put32(out, waveBankNamesOffset);
    put32(out, withHashTable ? hashOffset : none);
    put32(out, withHashTable ? nameIndexOffset : none);
    put32(out, soundsOffset);
    putName(out, bankName);
    putName(out, waveBankName);
    out.insert(out.end(), sounds.begin(), sounds.end());
    for (std::uint32_t i = 0; i < count; ++i) {
        const bool varies = variationAt[i] != none;
        put8(out, varies ? 0 : cueOfOneSound);
        put32(out, varies ? variationAt[i] : soundAt[i]);
        put32(out, transitionAt[i]);
        put8(out, mostInstances);
        put16(out, 0);  // no fade in
        put16(out, cues[i].fadeOutMilliseconds);
        put8(out, 0);  // past the limit, fail
    }
    out.insert(out.end(), variations.begin(), variations.end());
    out.insert(out.end(), transitions.begin(), transitions.end());
    std::uint32_t nameAt = cueNamesOffset;
    if (withHashTable) {
        // One bucket a cue, each holding its cue; the index gives each name and no next.
        for (std::uint32_t i = 0; i < count; ++i) {
            put16(out, i);
        }
        for (const BankCue& cue : cues) {
            put32(out, nameAt);
            put16(out, 0xFFFF);
            nameAt += static_cast<std::uint32_t>(cue.name.size() + 1);
        }
    }
    for (const BankCue& cue : cues) {
        out.insert(out.end(), cue.name.begin(), cue.name.end());
        out.push_back(0);
    }
    return out;
}
