#include "formats/sound_bank_file.h"

#include <algorithm>

#include "formats/bank_cursor.h"

namespace {

constexpr std::uint16_t oldestVersion = 43;  // the first without track filters
constexpr std::uint16_t toolVersion = 43;
constexpr std::size_t nameSize = 64;
constexpr std::uint32_t none = 0xFFFFFFFF;

constexpr std::uint8_t complexSound = 0x01;
constexpr std::uint8_t soundCurvesFlag = 0x02;
constexpr std::uint8_t trackCurvesFlag = 0x04;
constexpr std::uint8_t curveFlags = 0x0E;
constexpr std::uint8_t effectFlag = 0x10;
constexpr std::uint8_t cueOfOneSound = 0x04;
constexpr std::uint8_t eventSeparator = 0xFF;

// The event types the engine knows.
enum EventType : std::uint32_t {
    stopEvent = 0,
    playWaveEvent = 1,
    playWaveTrackVariationEvent = 3,
    playWaveEffectVariationEvent = 4,
    playWaveTrackEffectVariationEvent = 6,
    pitchEvent = 7,
    volumeEvent = 8,
    markerEvent = 9,
    pitchRepeatingEvent = 16,
    volumeRepeatingEvent = 17,
    markerRepeatingEvent = 18,
};

// Pitch, volume, frequency and filter ranges of an effect variation.
constexpr std::uint32_t effectVariationSize = 2 + 2 + 1 + 1 + 4 * 4 + 2;
constexpr std::uint8_t rampSetting = 0x01;
constexpr std::uint8_t setValueEquations = 0x0C;

struct Header {
    std::uint16_t version = 0;
    std::uint16_t simpleCues = 0;
    std::uint16_t complexCues = 0;
    std::uint16_t hashEntries = 0;
    std::uint8_t waveBanks = 0;
    std::uint16_t sounds = 0;
    std::uint32_t simpleCuesAt = 0;
    std::uint32_t complexCuesAt = 0;
    std::uint32_t cueNamesAt = 0;
    std::uint32_t variationsAt = 0;
    std::uint32_t transitionsAt = 0;
    std::uint32_t waveBankNamesAt = 0;
    std::uint32_t hashAt = 0;
    std::uint32_t nameIndexAt = 0;
    std::uint32_t soundsAt = 0;
};

Header readHeader(BankCursor& cursor) {
    Header h;
    h.version = readContentStart(cursor, "SDBK", "sound bank", toolVersion, {0, 1, 3});
    h.simpleCues = cursor.u16("the header");
    h.complexCues = cursor.u16("the header");
    cursor.skip(2, "the header");
    h.hashEntries = cursor.u16("the header");
    h.waveBanks = cursor.u8("the header");
    h.sounds = cursor.u16("the header");
    cursor.skip(2 + 2, "the header");  // length of the cue names, unknown
    h.simpleCuesAt = cursor.u32("the header");
    h.complexCuesAt = cursor.u32("the header");
    h.cueNamesAt = cursor.u32("the header");
    cursor.skip(4, "the header");
    h.variationsAt = cursor.u32("the header");
    h.transitionsAt = cursor.u32("the header");
    h.waveBankNamesAt = cursor.u32("the header");
    h.hashAt = cursor.u32("the header");
    h.nameIndexAt = cursor.u32("the header");
    h.soundsAt = cursor.u32("the header");
    if (h.simpleCues + h.complexCues > 0xFFFF) {
        refuseFormat("counts more cues than the engine can number");
    }
    return h;
}

// The waves of a track variation: its count, its order, four bytes the engine
// skips, then a wave and a weight range each.
void readTrackVariation(BankCursor& cursor, std::uint8_t loopCount,
                        std::vector<SoundBankTrack>& waves, const std::string& label) {
    const char* what = "a sound's events";
    const std::uint16_t count = cursor.u16(what);
    cursor.skip(2 + 4, what);
    if (count == 0) {
        refuseFormat(label + "'s track variation plays no wave");
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        SoundBankTrack wave;
        wave.wave = cursor.u16(what);
        wave.waveBank = cursor.u8(what);
        const std::uint8_t least = cursor.u8(what);
        const std::uint8_t most = cursor.u8(what);
        if (most < least) {
            refuseFormat(label +
                         "'s track variation has a weight range that ends before it starts");
        }
        wave.loopCount = loopCount;
        waves.push_back(wave);
    }
}

// One event as the engine reads it; the waves it may play join waves.
void readEvent(BankCursor& cursor, std::vector<SoundBankTrack>& waves, const std::string& label) {
    const char* what = "a sound's events";
    const std::uint32_t type = cursor.u32(what) & 0x1F;
    cursor.skip(2, what);  // random offset
    if (cursor.u8(what) != eventSeparator) {
        refuseFormat(label + " lacks its separator");
    }
    switch (type) {
        case stopEvent:
            cursor.skip(1, what);
            return;
        case playWaveEvent:
        case playWaveEffectVariationEvent: {
            SoundBankTrack wave;
            cursor.skip(1, what);  // wave flags
            wave.wave = cursor.u16(what);
            wave.waveBank = cursor.u8(what);
            wave.loopCount = cursor.u8(what);
            cursor.skip(2 + 2, what);  // position, angle
            if (type == playWaveEffectVariationEvent) {
                cursor.skip(effectVariationSize, what);
            }
            waves.push_back(wave);
            return;
        }
        case playWaveTrackVariationEvent:
        case playWaveTrackEffectVariationEvent: {
            cursor.skip(1, what);  // wave flags
            const std::uint8_t loopCount = cursor.u8(what);
            cursor.skip(2 + 2, what);  // position, angle
            if (type == playWaveTrackEffectVariationEvent) {
                cursor.skip(effectVariationSize, what);
            }
            readTrackVariation(cursor, loopCount, waves, label);
            return;
        }
        case pitchEvent:
        case volumeEvent:
        case pitchRepeatingEvent:
        case volumeRepeatingEvent: {
            if (cursor.u8(what) & rampSetting) {
                cursor.skip(4 + 4 + 4 + 2, what);  // start, slope, change of slope, length
                return;
            }
            if (!(cursor.u8(what) & setValueEquations)) {
                refuseFormat(label + " sets its value by no equation the engine knows");
            }
            cursor.skip(4 + 4 + 5, what);  // two values, five bytes the engine skips
            if (type == pitchRepeatingEvent || type == volumeRepeatingEvent) {
                cursor.skip(2 + 2, what);  // repeats, frequency
            }
            return;
        }
        case markerEvent:
            cursor.skip(4, what);
            return;
        case markerRepeatingEvent:
            cursor.skip(4 + 2 + 2, what);
            return;
        default:
            refuseFormat(label + " is of type " + std::to_string(type) +
                         ", which the engine does not know");
    }
}

// The offsets of the global settings' curves or presets a sound block names:
// a count, then the offsets.
void readSettingsCodes(BankCursor& cursor, std::vector<std::uint32_t>& codes) {
    const char* what = "the sound table";
    const std::uint8_t count = cursor.u8(what);
    for (std::uint8_t i = 0; i < count; ++i) {
        codes.push_back(cursor.u32(what));
    }
}

SoundBankSound readSound(BankCursor& cursor, std::size_t index, std::uint16_t version) {
    const std::string label = "sound " + std::to_string(index);
    const char* what = "the sound table";
    const std::uint8_t flags = cursor.u8(what);
    SoundBankSound sound;
    sound.category = cursor.u16(what);
    cursor.skip(1 + 2 + 1 + 2, what);  // volume, pitch, priority, length of the entry
    std::uint8_t tracks = 1;
    if (flags & complexSound) {
        tracks = cursor.u8(what);
        if (tracks == 0) {
            refuseFormat(label + " has no tracks");
        }
    } else {
        SoundBankTrack track;
        track.wave = cursor.u16(what);
        track.waveBank = cursor.u8(what);
        sound.tracks.push_back(track);
    }
    if (flags & curveFlags) {
        // The sound's curves, then each track's, in a block of the length it gives.
        const std::size_t start = cursor.position();
        const std::uint16_t length = cursor.u16(what);
        if (flags & soundCurvesFlag) {
            readSettingsCodes(cursor, sound.curves);
        }
        for (std::uint8_t t = 0; (flags & trackCurvesFlag) && t < tracks; ++t) {
            readSettingsCodes(cursor, sound.curves);
        }
        if (cursor.position() - start != length) {
            refuseFormat(label + "'s runtime parameter curves take " +
                         std::to_string(cursor.position() - start) + " bytes, not the " +
                         std::to_string(length) + " it gives");
        }
    }
    if (flags & effectFlag) {
        cursor.skip(2, what);  // length of the block
        readSettingsCodes(cursor, sound.effectPresets);
    }
    if (!(flags & complexSound)) {
        return sound;
    }
    std::vector<std::uint32_t> eventsAt;
    for (std::uint8_t t = 0; t < tracks; ++t) {
        cursor.skip(1, what);  // volume
        eventsAt.push_back(cursor.u32(what));
        if (version != oldestVersion) {
            cursor.skip(2 + 2, what);  // filter, frequency
        }
    }
    for (std::uint8_t t = 0; t < tracks; ++t) {
        const std::string trackLabel = label + " track " + std::to_string(t);
        cursor.expectAt(eventsAt[t], trackLabel + "'s events");
        const std::uint8_t events = cursor.u8(what);
        for (std::uint8_t e = 0; e < events; ++e) {
            readEvent(cursor, sound.tracks, trackLabel + " event " + std::to_string(e));
        }
    }
    return sound;
}

std::size_t soundAt(std::uint32_t offset, const std::vector<std::uint32_t>& soundOffsets,
                    const std::string& label) {
    const auto found = std::find(soundOffsets.begin(), soundOffsets.end(), offset);
    if (found == soundOffsets.end()) {
        refuseFormat(label + " refers to no sound (offset " + std::to_string(offset) + ")");
    }
    return static_cast<std::size_t>(found - soundOffsets.begin());
}

// A cue's variation table: its entries, each a sound to choose from.
void readVariation(BankCursor& cursor, const std::vector<std::uint32_t>& soundOffsets,
                   SoundBankCue& cue, const std::string& label) {
    const char* what = "the variation tables";
    const std::uint16_t count = cursor.u16(what);
    const std::uint16_t entryType = (cursor.u16(what) >> 3) & 0x07;
    cursor.skip(2, what);
    const std::uint16_t variable = cursor.u16(what);
    if (count == 0) {
        refuseFormat(label + "'s variation table has no entries");
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        if (entryType == 0 || entryType == 4) {
            // The engine leaves such a wave behind once it has played, pointing to
            // its freed cue, and follows that pointer when the wave bank goes.
            refuseFormat(label +
                         "'s variation table plays waves without sounds, which the "
                         "installed engine cannot free safely");
        } else if (entryType == 1) {
            cue.variationSounds.push_back(soundAt(cursor.u32(what), soundOffsets, label));
            cursor.skip(1 + 1, what);  // weights
        } else if (entryType == 3) {
            // Chosen by where a variable's value falls among the entries' ranges.
            cue.interactive = true;
            cue.variable = variable;
            cue.variationSounds.push_back(soundAt(cursor.u32(what), soundOffsets, label));
            cursor.skip(4 + 4 + 4, what);  // least and most values, linger
        } else {
            refuseFormat(label + "'s variation table has entries of type " +
                         std::to_string(entryType) + ", which the engine does not know");
        }
    }
}

void readCues(BankCursor& cursor, const Header& h, const std::vector<std::uint32_t>& soundOffsets,
              SoundBankFile& out) {
    std::vector<std::pair<std::size_t, std::uint32_t>> variations;  // cue, its table's offset
    std::size_t transitionTables = 0;
    if (h.simpleCues > 0) {
        cursor.expectAt(h.simpleCuesAt, "the simple cue table");
        for (std::uint16_t i = 0; i < h.simpleCues; ++i) {
            const std::string label = "cue " + std::to_string(out.cues.size());
            if (!(cursor.u8("the simple cue table") & cueOfOneSound)) {
                refuseFormat(label + " is a simple cue with a variation table");
            }
            SoundBankCue cue;
            cue.sound = soundAt(cursor.u32("the simple cue table"), soundOffsets, label);
            out.cues.push_back(cue);
        }
    }
    if (h.complexCues > 0) {
        cursor.expectAt(h.complexCuesAt, "the complex cue table");
        for (std::uint16_t i = 0; i < h.complexCues; ++i) {
            const char* what = "the complex cue table";
            const std::string label = "cue " + std::to_string(out.cues.size());
            const bool oneSound = cursor.u8(what) & cueOfOneSound;
            const std::uint32_t code = cursor.u32(what);
            const std::uint32_t transitions = cursor.u32(what);
            cursor.skip(1 + 2, what);  // instance limit, fade in
            SoundBankCue cue;
            cue.fadeOutMilliseconds = cursor.u16(what);
            cursor.skip(1, what);  // limit behaviour
            if (oneSound) {
                cue.sound = soundAt(code, soundOffsets, label);
            } else {
                cue.variation = true;
                variations.emplace_back(out.cues.size(), code);
            }
            if (transitions != 0 && transitions != none) {
                ++transitionTables;
            }
            out.cues.push_back(cue);
        }
    }
    if (!variations.empty()) {
        // One table for each cue that plays one, where the cues point.
        cursor.expectAt(h.variationsAt, "the variation tables");
        for (const auto& [index, code] : variations) {
            const std::string label = "cue " + std::to_string(index);
            if (cursor.position() != code) {
                refuseFormat(label + " points to its variation table at " + std::to_string(code) +
                             ", not at " + std::to_string(cursor.position()));
            }
            readVariation(cursor, soundOffsets, out.cues[index], label);
        }
    }
    if (transitionTables > 0) {
        cursor.expectAt(h.transitionsAt, "the transition tables");
        for (std::size_t t = 0; t < transitionTables; ++t) {
            const std::uint32_t count = cursor.u32("the transition tables");
            // A sound, source and destination marker ranges, fades, flags.
            cursor.skip(std::uint64_t(count) * (4 + 4 * 4 + 2 + 2 + 2), "the transition tables");
        }
    }
    if (h.hashAt != none) {
        cursor.expectAt(h.hashAt, "the cue hash table");
        cursor.skip(2u * h.hashEntries, "the cue hash table");
    }
    if (h.nameIndexAt != none) {
        cursor.expectAt(h.nameIndexAt, "the cue name index");
        cursor.skip(6u * out.cues.size(), "the cue name index");
    }
    if (h.cueNamesAt != none) {
        cursor.expectAt(h.cueNamesAt, "the cue names");
        for (SoundBankCue& cue : out.cues) {
            cue.name = cursor.text("a cue's name");
        }
    }
}

void readBank(BankCursor& cursor, SoundBankFile& out) {
    const Header h = readHeader(cursor);
    out.name = cursor.terminatedField(nameSize, "the bank's name");
    cursor.expectAt(h.waveBankNamesAt, "the wave bank names");
    for (std::uint8_t i = 0; i < h.waveBanks; ++i) {
        out.waveBanks.push_back(cursor.terminatedField(nameSize, "a wave bank's name"));
    }
    cursor.expectAt(h.soundsAt, "the sound table");
    std::vector<std::uint32_t> soundOffsets;
    for (std::uint16_t i = 0; i < h.sounds; ++i) {
        soundOffsets.push_back(static_cast<std::uint32_t>(cursor.position()));
        out.sounds.push_back(readSound(cursor, i, h.version));
    }
    for (std::size_t i = 0; i < out.sounds.size(); ++i) {
        for (const SoundBankTrack& track : out.sounds[i].tracks) {
            if (track.waveBank >= out.waveBanks.size()) {
                refuseFormat("sound " + std::to_string(i) + " plays from wave bank " +
                             std::to_string(track.waveBank) + " of " +
                             std::to_string(out.waveBanks.size()));
            }
        }
    }
    readCues(cursor, h, soundOffsets, out);
    cursor.expectEnd();
}

}  // namespace

bool readSoundBankFile(const std::uint8_t* bytes, std::size_t size, SoundBankFile& out,
                       std::string& error) {
    return readWholeFile(bytes, size, out, error, readBank);
}

std::vector<SoundBankTrack> wavesOfCue(const SoundBankFile& sounds, std::size_t cue) {
    const SoundBankCue& c = sounds.cues[cue];
    if (!c.variation) {
        return sounds.sounds[c.sound].tracks;
    }
    std::vector<SoundBankTrack> waves;
    for (const std::size_t sound : c.variationSounds) {
        const auto& tracks = sounds.sounds[sound].tracks;
        waves.insert(waves.end(), tracks.begin(), tracks.end());
    }
    return waves;
}

bool soundBankFits(const SoundBankFile& sounds, const std::vector<WaveBankFile>& loaded,
                   const GlobalSettingsFile& settings, std::string& error) {
    const auto declares = [&](const std::vector<std::uint32_t>& declared,
                              const std::vector<std::uint32_t>& used, const std::string& label,
                              const char* what) {
        for (const std::uint32_t code : used) {
            if (std::find(declared.begin(), declared.end(), code) == declared.end()) {
                error = label + " uses the " + what + " at " + std::to_string(code) +
                        ", which the global settings do not declare";
                return false;
            }
        }
        return true;
    };
    const auto fits = [&](const SoundBankTrack& track, const std::string& label) {
        const std::string& bankName = sounds.waveBanks[track.waveBank];
        const auto bank = std::find_if(loaded.begin(), loaded.end(),
                                       [&](const WaveBankFile& w) { return w.name == bankName; });
        if (bank == loaded.end()) {
            error = label + " plays from wave bank '" + bankName + "', which is not loaded";
            return false;
        }
        if (track.wave >= bank->entries.size()) {
            error = label + " plays wave " + std::to_string(track.wave) + " of '" + bankName +
                    "', which has " + std::to_string(bank->entries.size());
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < sounds.sounds.size(); ++i) {
        const SoundBankSound& sound = sounds.sounds[i];
        const std::string label = "sound " + std::to_string(i);
        if (sound.category >= settings.categories.size()) {
            error = label + " is in category " + std::to_string(sound.category) +
                    ", which the engine does not have";
            return false;
        }
        if (!declares(settings.curves, sound.curves, label, "runtime parameter curve") ||
            !declares(settings.effectPresets, sound.effectPresets, label, "effect preset")) {
            return false;
        }
        for (const SoundBankTrack& track : sound.tracks) {
            if (!fits(track, label)) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < sounds.cues.size(); ++i) {
        const SoundBankCue& cue = sounds.cues[i];
        if (cue.interactive && cue.variable >= settings.variables.size()) {
            error = "cue " + std::to_string(i) + " is interactive on variable " +
                    std::to_string(cue.variable) + ", which the global settings do not declare";
            return false;
        }
    }
    return true;
}
