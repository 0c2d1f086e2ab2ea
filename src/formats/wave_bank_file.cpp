#include "formats/wave_bank_file.h"

#include "formats/bank_cursor.h"

namespace {

constexpr std::uint32_t oldestVersion = 43;
constexpr std::uint32_t newestVersion = 46;
constexpr std::uint32_t bankDataSize = 96;
constexpr std::uint32_t entrySize = 24;
constexpr std::uint32_t nameSize = 64;

constexpr std::uint32_t streamingFlag = 0x00000001;
constexpr std::uint32_t entryNamesFlag = 0x00010000;
constexpr std::uint32_t compactFlag = 0x00020000;
constexpr std::uint32_t seekTablesFlag = 0x00080000;

// The five regions, in the order the header lists them.
enum Region { BankData, Entries, SeekTables, EntryNames, WaveData, RegionCount };
const char* const regionNames[RegionCount] = {"the bank data", "the entry table", "the seek tables",
                                              "the entry names", "the wave data"};

struct Span {
    std::uint32_t offset;
    std::uint32_t length;
};

std::string waveLabel(std::size_t index) {
    return "wave " + std::to_string(index);
}

WaveBankEntry readEntry(BankCursor& cursor, std::size_t index, const Span& waveData) {
    const std::string label = waveLabel(index);
    const std::uint32_t flagsAndDuration = cursor.u32("the entry table");
    const std::uint32_t format = cursor.u32("the entry table");
    const std::uint32_t playOffset = cursor.u32("the entry table");
    const std::uint32_t playLength = cursor.u32("the entry table");
    const std::uint32_t loopStart = cursor.u32("the entry table");
    const std::uint32_t loopFrames = cursor.u32("the entry table");

    const std::uint32_t tag = format & 0x3;
    const std::uint32_t channels = (format >> 2) & 0x7;
    const std::uint32_t rate = (format >> 5) & 0x3FFFF;
    const std::uint32_t blockAlign = (format >> 23) & 0xFF;
    const std::uint32_t bits = format >> 31 ? 16 : 8;
    if (tag != 0) {
        refuseFormat(label + " is compressed (format " + std::to_string(tag) +
                     "); only PCM waves are played");
    }
    if (channels < 1 || channels > 2) {
        refuseFormat(label + " has " + std::to_string(channels) + " channels");
    }
    if (rate < 1000 || rate > 200000) {
        refuseFormat(label + " has a sample rate of " + std::to_string(rate));
    }
    const std::uint64_t frameSize = channels * bits / 8;
    if (std::uint64_t(playOffset) + playLength > waveData.length) {
        refuseFormat(label + " lies outside the wave data");
    }
    if (bits == 16 && (std::uint64_t(waveData.offset) + playOffset) % 2 != 0) {
        refuseFormat(label + " starts on an odd byte");
    }
    const std::uint32_t frames = flagsAndDuration >> 4;
    if (frames == 0) {
        refuseFormat(label + " is empty");
    }
    if (frames * frameSize > playLength) {
        refuseFormat(label + " lasts " + std::to_string(frames) + " frames but holds " +
                     std::to_string(playLength / frameSize));
    }
    if ((loopStart != 0 || loopFrames != 0) &&
        (loopStart >= frames || std::uint64_t(loopStart) + loopFrames > frames)) {
        refuseFormat(label + "'s loop region lies outside the wave");
    }
    WaveBankEntry entry;
    entry.channels = static_cast<int>(channels);
    entry.sampleRate = static_cast<int>(rate);
    entry.bitsPerSample = static_cast<int>(bits);
    entry.blockAlign = static_cast<int>(blockAlign);
    entry.dataOffset = waveData.offset + playOffset;
    entry.dataLength = playLength;
    entry.frames = frames;
    entry.loopStart = loopStart;
    entry.loopFrames = loopFrames;
    return entry;
}

void readBank(BankCursor& cursor, WaveBankFile& out) {
    const std::uint32_t signature = cursor.u32("the header");
    if (signature == 0x57424E44) {
        refuseFormat("is a big-endian wave bank");
    }
    if (signature != 0x444E4257) {
        refuseFormat("is not a wave bank");
    }
    const std::uint32_t version = cursor.u32("the header");
    if (version < oldestVersion || version > newestVersion) {
        refuseFormat("has content version " + std::to_string(version) + ", not " +
                     std::to_string(oldestVersion) + " to " + std::to_string(newestVersion));
    }
    const std::uint32_t headerVersion = cursor.u32("the header");
    if (headerVersion < 42 || headerVersion > 44) {
        refuseFormat("has header version " + std::to_string(headerVersion));
    }
    Span regions[RegionCount];
    for (int r = 0; r < RegionCount; ++r) {
        regions[r].offset = cursor.u32("the header");
        regions[r].length = cursor.u32("the header");
        if (std::uint64_t(regions[r].offset) + regions[r].length > cursor.size()) {
            refuseFormat(std::string(regionNames[r]) + " runs past the end of the file");
        }
    }

    if (regions[BankData].length < bankDataSize) {
        refuseFormat("the bank data is " + std::to_string(regions[BankData].length) +
                     " bytes, not " + std::to_string(bankDataSize));
    }
    cursor.seek(regions[BankData].offset, "the bank data");
    const std::uint32_t flags = cursor.u32("the bank data");
    const std::uint32_t count = cursor.u32("the bank data");
    out.name = cursor.terminatedField(nameSize, "the bank's name");
    const std::uint32_t elementSize = cursor.u32("the bank data");
    if (flags & streamingFlag) {
        refuseFormat("is a streaming bank, not one held in memory");
    }
    if (flags & compactFlag) {
        refuseFormat("has compact entries");
    }
    if (flags & seekTablesFlag) {
        refuseFormat("has seek tables, which only compressed waves need");
    }
    if (elementSize != entrySize) {
        refuseFormat("has entries of " + std::to_string(elementSize) + " bytes, not " +
                     std::to_string(entrySize));
    }
    if (std::uint64_t(count) * entrySize > regions[Entries].length) {
        refuseFormat("counts " + std::to_string(count) + " waves but its entry table holds " +
                     std::to_string(regions[Entries].length / entrySize));
    }

    cursor.seek(regions[Entries].offset, "the entry table");
    out.entries.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        out.entries.push_back(readEntry(cursor, i, regions[WaveData]));
    }
    if (flags & entryNamesFlag) {
        if (std::uint64_t(count) * nameSize > regions[EntryNames].length) {
            refuseFormat("the entry names are fewer than its waves");
        }
        cursor.seek(regions[EntryNames].offset, "the entry names");
        for (WaveBankEntry& entry : out.entries) {
            entry.name = cursor.field(nameSize, "the entry names");
        }
    }
}

}  // namespace

bool readWaveBankFile(const std::uint8_t* bytes, std::size_t size, WaveBankFile& out,
                      std::string& error) {
    BankCursor cursor(bytes, size);
    if (!refusalOf([&] { readBank(cursor, out); }, error)) {
        out = {};
        return false;
    }
    return true;
}
