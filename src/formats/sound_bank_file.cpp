#include "formats/sound_bank_file.h"

#include <algorithm>

#include "formats/bank_cursor.h"

namespace {

constexpr std::uint16_t oldestVersion = 43;  // the first without track filters
constexpr std::uint16_t newestVersion = 46;
constexpr std::uint16_t toolVersion = 43;
constexpr std::size_t nameSize = 64;
constexpr std::uint32_t none = 0xFFFFFFFF;

constexpr std::uint8_t complexSound = 0x01;
constexpr std::uint8_t curveFlags = 0x0E;
constexpr std::uint8_t effectFlag = 0x10;
constexpr std::uint8_t cueOfOneSound = 0x04;
constexpr std::uint32_t playWaveEvent = 1;
constexpr std::uint8_t eventSeparator = 0xFF;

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
    std::uint32_t waveBankNamesAt = 0;
    std::uint32_t hashAt = 0;
    std::uint32_t nameIndexAt = 0;
    std::uint32_t soundsAt = 0;
};

// The engine reads some tables where the one before ends and only asserts that
// the header agrees; a bank where it does not is refused.
void expectAt(const BankCursor& cursor, std::uint32_t offset, const std::string& table) {
    if (cursor.position() != offset) {
        refuseFormat("the header puts " + table + " at " + std::to_string(offset) + ", not at " +
                     std::to_string(cursor.position()) + " where it follows");
    }
}

Header readHeader(BankCursor& cursor) {
    const std::uint32_t signature = cursor.u32("the header");
    if (signature == 0x5344424B) {
        refuseFormat("is a big-endian sound bank");
    }
    if (signature != 0x4B424453) {
        refuseFormat("is not a sound bank");
    }
    Header h;
    h.version = cursor.u16("the header");
    if (h.version < oldestVersion || h.version > newestVersion) {
        refuseFormat("has content version " + std::to_string(h.version) + ", not " +
                     std::to_string(oldestVersion) + " to " + std::to_string(newestVersion));
    }
    if (const std::uint16_t tool = cursor.u16("the header"); tool != toolVersion) {
        refuseFormat("has tool version " + std::to_string(tool) + ", not " +
                     std::to_string(toolVersion));
    }
    cursor.skip(2 + 8, "the header");  // checksum, time of the last change
    if (const std::uint8_t platform = cursor.u8("the header");
        platform != 0 && platform != 1 && platform != 3) {
        refuseFormat("is for platform " + std::to_string(platform));
    }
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
    cursor.skip(4 + 4,
                "the header");  // variation and transition tables: cues using them are refused
    h.waveBankNamesAt = cursor.u32("the header");
    h.hashAt = cursor.u32("the header");
    h.nameIndexAt = cursor.u32("the header");
    h.soundsAt = cursor.u32("the header");
    if (h.simpleCues + h.complexCues > 0xFFFF) {
        refuseFormat("counts more cues than the engine can number");
    }
    return h;
}

SoundBankTrack readPlayWave(BankCursor& cursor, const std::string& label) {
    const char* what = "a sound's events";
    if (cursor.u8(what) != 1) {
        refuseFormat(label + " does not play exactly one event");
    }
    const std::uint32_t info = cursor.u32(what);
    cursor.skip(2, what);  // random offset
    if (cursor.u8(what) != eventSeparator) {
        refuseFormat(label + "'s event lacks its separator");
    }
    if ((info & 0x1F) != playWaveEvent) {
        refuseFormat(label + "'s event is of type " + std::to_string(info & 0x1F) +
                     ", not one that plays a wave");
    }
    SoundBankTrack track;
    cursor.skip(1, what);  // wave flags
    track.wave = cursor.u16(what);
    track.waveBank = cursor.u8(what);
    track.loopCount = cursor.u8(what);
    cursor.skip(2 + 2, what);  // position, angle
    return track;
}

SoundBankSound readSound(BankCursor& cursor, std::size_t index, std::uint16_t version) {
    const std::string label = "sound " + std::to_string(index);
    const char* what = "the sound table";
    const std::uint8_t flags = cursor.u8(what);
    SoundBankSound sound;
    sound.category = cursor.u16(what);
    cursor.skip(1 + 2 + 1 + 2, what);  // volume, pitch, priority, length of the entry
    if (flags & curveFlags) {
        refuseFormat(label + " uses runtime curves, which need the engine's global settings");
    }
    if (flags & effectFlag) {
        refuseFormat(label + " uses an effect preset, which needs the engine's global settings");
    }
    if (!(flags & complexSound)) {
        SoundBankTrack track;
        track.wave = cursor.u16(what);
        track.waveBank = cursor.u8(what);
        sound.tracks.push_back(track);
        return sound;
    }
    const std::uint8_t tracks = cursor.u8(what);
    if (tracks == 0) {
        refuseFormat(label + " has no tracks");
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
        expectAt(cursor, eventsAt[t], trackLabel + "'s events");
        sound.tracks.push_back(readPlayWave(cursor, trackLabel));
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

void readCues(BankCursor& cursor, const Header& h, const std::vector<std::uint32_t>& soundOffsets,
              SoundBankFile& out) {
    if (h.simpleCues > 0) {
        expectAt(cursor, h.simpleCuesAt, "the simple cue table");
        for (std::uint16_t i = 0; i < h.simpleCues; ++i) {
            const std::string label = "cue " + std::to_string(out.cues.size());
            if (!(cursor.u8("the simple cue table") & cueOfOneSound)) {
                refuseFormat(label + " plays a variation table");
            }
            out.cues.push_back(
                {"", soundAt(cursor.u32("the simple cue table"), soundOffsets, label)});
        }
    }
    if (h.complexCues > 0) {
        expectAt(cursor, h.complexCuesAt, "the complex cue table");
        for (std::uint16_t i = 0; i < h.complexCues; ++i) {
            const char* what = "the complex cue table";
            const std::string label = "cue " + std::to_string(out.cues.size());
            const bool oneSound = cursor.u8(what) & cueOfOneSound;
            const std::uint32_t code = cursor.u32(what);
            const std::uint32_t transitions = cursor.u32(what);
            cursor.skip(1 + 2, what);  // instance limit, fade in
            const std::uint16_t fadeOut = cursor.u16(what);
            cursor.skip(1, what);  // limit behaviour
            if (!oneSound) {
                refuseFormat(label + " plays a variation table");
            }
            if (transitions != 0 && transitions != none) {
                refuseFormat(label + " has a transition table");
            }
            out.cues.push_back({"", soundAt(code, soundOffsets, label), fadeOut});
        }
    }
    if (h.hashAt != none) {
        expectAt(cursor, h.hashAt, "the cue hash table");
        cursor.skip(2u * h.hashEntries, "the cue hash table");
    }
    if (h.nameIndexAt != none) {
        expectAt(cursor, h.nameIndexAt, "the cue name index");
        cursor.skip(6u * out.cues.size(), "the cue name index");
    }
    if (h.cueNamesAt != none) {
        expectAt(cursor, h.cueNamesAt, "the cue names");
        for (SoundBankCue& cue : out.cues) {
            cue.name = cursor.text("a cue's name");
        }
    }
}

void readBank(BankCursor& cursor, SoundBankFile& out) {
    const Header h = readHeader(cursor);
    out.name = cursor.terminatedField(nameSize, "the bank's name");
    expectAt(cursor, h.waveBankNamesAt, "the wave bank names");
    for (std::uint8_t i = 0; i < h.waveBanks; ++i) {
        out.waveBanks.push_back(cursor.terminatedField(nameSize, "a wave bank's name"));
    }
    expectAt(cursor, h.soundsAt, "the sound table");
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
    if (cursor.position() != cursor.size()) {
        refuseFormat("has " + std::to_string(cursor.size() - cursor.position()) +
                     " bytes after its last table");
    }
}

}  // namespace

bool readSoundBankFile(const std::uint8_t* bytes, std::size_t size, SoundBankFile& out,
                       std::string& error) {
    BankCursor cursor(bytes, size);
    out = {};
    if (!refusalOf([&] { readBank(cursor, out); }, error)) {
        out = {};
        return false;
    }
    return true;
}

bool soundBankFits(const SoundBankFile& sounds, const std::vector<WaveBankFile>& loaded,
                   unsigned categoryCount, std::string& error) {
    for (std::size_t i = 0; i < sounds.sounds.size(); ++i) {
        const SoundBankSound& sound = sounds.sounds[i];
        const std::string label = "sound " + std::to_string(i);
        if (sound.category >= categoryCount) {
            error = label + " is in category " + std::to_string(sound.category) +
                    ", which the engine does not have";
            return false;
        }
        for (const SoundBankTrack& track : sound.tracks) {
            const std::string& bankName = sounds.waveBanks[track.waveBank];
            const auto bank =
                std::find_if(loaded.begin(), loaded.end(),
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
        }
    }
    return true;
}
