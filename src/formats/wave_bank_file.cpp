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

// The mini format's encodings.
enum Tag : std::uint32_t { pcmTag = 0, xmaTag = 1, adpcmTag = 2, wmaTag = 3 };

// How the engine lays a wave out in blocks, from the entry's format fields:
// for MS-ADPCM each channel's block is a 7-byte header and two frames a byte
// after the header's two, and the block align field counts its bytes less 22.
void setBlocks(WaveBankEntry& entry, std::uint32_t tag, std::uint32_t blockAlignField,
               const std::string& label) {
    const auto channels = static_cast<std::uint32_t>(entry.channels);
    switch (tag) {
        case pcmTag:
            entry.encoding = WaveEncoding::pcm;
            entry.blockBytes = channels * static_cast<std::uint32_t>(entry.bitsPerSample) / 8;
            entry.framesPerBlock = 1;
            return;
        case adpcmTag:
            entry.encoding = WaveEncoding::adpcm;
            entry.bitsPerSample = 16;
            entry.blockBytes = (blockAlignField + 22) * channels;
            entry.framesPerBlock = (blockAlignField + 16) * 2;
            return;
        case xmaTag:
            refuseFormat(label + " is XMA, which the installed audio engine cannot decode");
        default:
            refuseFormat(label + " is xWMA, which the installed audio engine cannot decode");
    }
}

WaveBankEntry readEntry(BankCursor& cursor, std::size_t index, const Span& waveData) {
    const std::string label = waveLabel(index);
    const std::uint32_t flagsAndDuration = cursor.u32("the entry table");
    const std::uint32_t format = cursor.u32("the entry table");
    const std::uint32_t playOffset = cursor.u32("the entry table");
    const std::uint32_t playLength = cursor.u32("the entry table");
    const std::uint32_t loopStart = cursor.u32("the entry table");
    const std::uint32_t loopFrames = cursor.u32("the entry table");

    const std::uint32_t channels = (format >> 2) & 0x7;
    const std::uint32_t rate = (format >> 5) & 0x3FFFF;
    const std::uint32_t blockAlign = (format >> 23) & 0xFF;
    WaveBankEntry entry;
    entry.channels = static_cast<int>(channels);
    entry.sampleRate = static_cast<int>(rate);
    entry.bitsPerSample = format >> 31 ? 16 : 8;
    entry.blockAlign = static_cast<int>(blockAlign);
    setBlocks(entry, format & 0x3, blockAlign, label);
    if (channels < 1 || channels > 2) {
        refuseFormat(label + " has " + std::to_string(channels) + " channels");
    }
    if (rate < 1000 || rate > 200000) {
        refuseFormat(label + " has a sample rate of " + std::to_string(rate));
    }
    if (std::uint64_t(playOffset) + playLength > waveData.length) {
        refuseFormat(label + " lies outside the wave data");
    }
    if (entry.encoding == WaveEncoding::pcm && entry.bitsPerSample == 16 &&
        (std::uint64_t(waveData.offset) + playOffset) % 2 != 0) {
        refuseFormat(label + " starts on an odd byte");
    }
    const std::uint32_t frames = flagsAndDuration >> 4;
    if (frames == 0) {
        refuseFormat(label + " is empty");
    }
    // The engine decodes whole blocks, the last one too.
    const std::uint64_t held = std::uint64_t(playLength / entry.blockBytes) * entry.framesPerBlock;
    if (frames > held) {
        refuseFormat(label + " lasts " + std::to_string(frames) + " frames but holds " +
                     std::to_string(held));
    }
    if ((loopStart != 0 || loopFrames != 0) &&
        (loopStart >= frames || std::uint64_t(loopStart) + loopFrames > frames)) {
        refuseFormat(label + "'s loop region lies outside the wave");
    }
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
    // Only xWMA and XMA waves, refused above, need them.
    if (flags & seekTablesFlag) {
        refuseFormat("has seek tables, which none of its waves need");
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
    return readWholeFile(bytes, size, out, error, readBank);
}
