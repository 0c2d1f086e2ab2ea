// Each kind of file the game reads, damaged in each way a careless or hostile
// user might, in a copy of the generated game folder: the game must say so in
// one line naming the file and play on to the end of the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "json_reader.h"
#include "platform/files/file_reader.h"
#include "runner_process.h"
#include "scenario.h"

#if !defined(KEELAR_GAME_PATH)
#error "the tests' build adds KEELAR_GAME_PATH to this target"
#endif

namespace {

namespace fs = std::filesystem;

struct Kind {
    const char* name;
    const char* file;  // in the game folder
    FileKind reads;
    std::size_t (*truncatedSize)(std::size_t size);
    // From the intact file, a small one whose header declares far more than
    // it holds; null for a kind that declares no size.
    std::string (*hugeDeclared)(const std::string& intact);
};

std::size_t half(std::size_t size) {
    return size / 2;
}

// A text file cut short ends inside its last line.
std::size_t insideTheLastLine(std::size_t size) {
    return size - 16;
}

// A video cut later still plays what it holds, without a word.
std::size_t insideTheVideoHeader(std::size_t) {
    return 4096;
}

void putLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + std::size_t(i)] = char(value >> (8 * i));
    }
}

std::string dds65535Square(const std::string& intact) {
    std::string file = intact.substr(0, 192);
    putLittleEndian32(file, 12, 65535);
    putLittleEndian32(file, 16, 65535);
    return file;
}

// The picture's first couple of kilobytes under a frame header of 16384 by
// 16384.
std::string jpeg16384Square(const std::string& intact) {
    std::string file = intact.substr(0, 2048);
    for (std::size_t at = 2; at + 9 < file.size() && std::uint8_t(file[at]) == 0xFF;) {
        const auto marker = std::uint8_t(file[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            file.replace(at + 5, 4, "\x40\x00\x40\x00", 4);
            break;
        }
        at += 2 + (std::size_t(std::uint8_t(file[at + 2])) << 8 | std::uint8_t(file[at + 3]));
    }
    return file;
}

std::string meshOfAGigaVertex(const std::string&) {
    return "xof 0303txt 0032\nFrame F { Mesh { 1073741824; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } "
           "}\n";
}

// One entry, a bitmap of 2^31 - 1 by 2^30 - 1 pixels.
std::string iconOfAHugeBitmap(const std::string&) {
    std::string file("\0\0\1\0\1\0", 6);
    file += std::string("\0\0\0\0\1\0\x20\0\x28\0\0\0\x16\0\0\0", 16);
    file += std::string("\x28\0\0\0\xFF\xFF\xFF\x7F\xFE\xFF\xFF\x7F\1\0\x20\0", 16);
    return file + std::string(24, '\0');
}

// The header and entries of the wave bank without the ten megabytes of waves
// they declare.
std::string waveBankWithoutItsWaves(const std::string& intact) {
    return intact.substr(0, 2048);
}

// The sound bank's header counting 65535 sounds.
std::string soundBankOfCountlessSounds(const std::string& intact) {
    std::string file = intact;
    file[28] = '\xFF';
    file[29] = '\xFF';
    return file;
}

// Adding a kind is one row; each is read early in every run.
const Kind kinds[] = {
    {"Stage", "World/stage1.map", FileKind::Stage, insideTheLastLine, nullptr},
    {"Model", "Models/basic_ships.x", FileKind::Model, half, meshOfAGigaVertex},
    {"DdsTexture", "Textures/island_tex.dds", FileKind::Texture, half, dds65535Square},
    {"JpegTexture", "Textures/menu_back.jpg", FileKind::Texture, half, jpeg16384Square},
    {"Icon", "Keelar.ico", FileKind::Icon, half, iconOfAHugeBitmap},
    {"WaveBank", "Audio/Keelar.xwb", FileKind::SoundBank, half, waveBankWithoutItsWaves},
    {"SoundBank", "Audio/Keelar.xsb", FileKind::SoundBank, half, soundBankOfCountlessSounds},
    {"Video", "Intro.avi", FileKind::Video, insideTheVideoHeader, nullptr},
};

enum class Damage {
    Missing,
    Empty,
    Truncated,
    Garbage,
    Folder,
    HugeDeclaredSize,
    BeyondTheSizeLimit,
    EndlessStream,
};

const Damage damages[] = {Damage::Missing,
                          Damage::Empty,
                          Damage::Truncated,
                          Damage::Garbage,
                          Damage::Folder,
                          Damage::HugeDeclaredSize,
                          Damage::BeyondTheSizeLimit,
                          Damage::EndlessStream};

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return "Missing";
        case Damage::Empty:
            return "Empty";
        case Damage::Truncated:
            return "Truncated";
        case Damage::Garbage:
            return "Garbage";
        case Damage::Folder:
            return "Folder";
        case Damage::HugeDeclaredSize:
            return "HugeDeclaredSize";
        case Damage::BeyondTheSizeLimit:
            return "BeyondTheSizeLimit";
        case Damage::EndlessStream:
            return "EndlessStream";
    }
    return "";
}

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

void PrintTo(Damage damage, std::ostream* out) {
    *out << nameOf(damage);
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string garbage() {
    std::string bytes(8192, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

// A copy of the generated game folder made of links to its files, with its
// own log and without the intro, so that the menu takes keys at once; one file
// is then replaced by the damaged one.
class GameCopy {
  public:
    GameCopy() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("keelar-bad-input-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        const fs::path source = KEELAR_GAME_PATH;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(path_ / relative);
            } else if (relative != "log.htm" && relative != "Intro.avi") {
                fs::create_directories((path_ / relative).parent_path());
                fs::create_symlink(entry.path(), path_ / relative);
            }
        }
        writeBytes(path_ / "script.txt", startGameScript);
    }
    ~GameCopy() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    const fs::path& path() const { return path_; }

    // Plays into the game, which loads every model and texture as it starts,
    // and a few frames on, dumping the state at the end. The copy is the
    // current folder rather than a --data folder, which must hold a first
    // stage: the damaged stage is the game's to survive.
    ProcessResult run() const {
        return runRunner({"script.txt", "--until", "0.8", "--dump", (path_ / "end.json").string()},
                         path_.string());
    }

  private:
    fs::path path_;
};

// Writes to a pipe for as long as anyone reads it.
class EndlessWriter {
  public:
    explicit EndlessWriter(fs::path pipe) : pipe_(std::move(pipe)) {
        signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this] {
            const int fd = open(pipe_.c_str(), O_WRONLY);
            const std::string chunk(65536, 'x');
            while (fd >= 0 && !stop_ && write(fd, chunk.data(), chunk.size()) > 0) {
            }
            if (fd >= 0) {
                close(fd);
            }
        });
    }
    ~EndlessWriter() {
        stop_ = true;
        // Lets a writer still waiting for a reader go on, and drains it.
        const int fd = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (fd >= 0) {
            close(fd);
        }
    }

  private:
    fs::path pipe_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

JsonValue dumpAtTheEnd(const GameCopy& copy) {
    JsonValue dump;
    std::string error;
    EXPECT_TRUE(parseJson(bytesOf(copy.path() / "end.json"), dump, error)) << error;
    return dump;
}

class BadInput : public ::testing::TestWithParam<std::tuple<Kind, Damage>> {};

TEST_P(BadInput, OneLineNamesTheFileAndTheGamePlaysToTheEnd) {
    const auto& [kind, damage] = GetParam();
    if (damage == Damage::HugeDeclaredSize && kind.hugeDeclared == nullptr) {
        GTEST_SKIP() << kind.name << " files declare no size";
    }
    GameCopy copy;
    const fs::path file = copy.path() / kind.file;
    const std::string original = bytesOf(fs::path(KEELAR_GAME_PATH) / kind.file);
    ASSERT_FALSE(original.empty());
    fs::remove(file);
    std::unique_ptr<EndlessWriter> writer;
    switch (damage) {
        case Damage::Missing:
            break;
        case Damage::Empty:
            writeBytes(file, "");
            break;
        case Damage::Truncated:
            writeBytes(file, original.substr(0, kind.truncatedSize(original.size())));
            break;
        case Damage::Garbage:
            writeBytes(file, garbage());
            break;
        case Damage::Folder:
            fs::create_directory(file);
            break;
        case Damage::HugeDeclaredSize:
            writeBytes(file, kind.hugeDeclared(original));
            break;
        case Damage::BeyondTheSizeLimit:
            writeBytes(file, original);
            fs::resize_file(file, maxFileBytes(kind.reads) + 1);  // sparse
            break;
        case Damage::EndlessStream:
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            writer = std::make_unique<EndlessWriter>(file);
            break;
    }

    const ProcessResult result = copy.run();
    writer.reset();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::size_t naming = 0;
    for (const std::string& line : result.errLines()) {
        naming += line.find(kind.file) != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
        EXPECT_EQ(line.find("runtime error"), std::string::npos) << line;
    }
    EXPECT_EQ(naming, 1u) << result.err;

    const JsonValue dump = dumpAtTheEnd(copy);
    EXPECT_EQ(dump["mode"].text, "game");
    EXPECT_GE(dump["clock"].number, 0.8);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndDamage, BadInput,
                         ::testing::Combine(::testing::ValuesIn(kinds),
                                            ::testing::ValuesIn(damages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    nameOf(std::get<1>(info.param));
                         });

}  // namespace
