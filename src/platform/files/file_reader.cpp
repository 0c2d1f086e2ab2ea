#include "platform/files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/files/game_files.h"

namespace {

const char* nounOf(FileKind kind) {
    switch (kind) {
        case FileKind::Stage:
            return "a stage";
        case FileKind::Model:
            return "a model";
        case FileKind::Texture:
            return "a texture";
        case FileKind::Icon:
            return "an icon";
        case FileKind::Script:
            return "a script";
        case FileKind::Video:
            return "a video";
        case FileKind::SoundBank:
            return "a sound bank";
        case FileKind::Settings:
            return "a settings file";
    }
    return "a file";
}

FileContents failed(FileContents file, FileFault fault, std::string reason) {
    file.fault = fault;
    file.reason = std::move(reason);
    file.bytes.clear();
    return file;
}

FileContents cannot(FileContents file, const char* doing, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return failed(std::move(file), FileFault::Missing, "cannot open the file: no such file");
    }
    return failed(std::move(file), FileFault::Unreadable,
                  std::string("cannot ") + doing + " the file: " + std::strerror(error));
}

// Refuses what is not a regular file by its status.
FileFault faultOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return FileFault::Folder;
    }
    return S_ISREG(status.st_mode) ? FileFault::None : FileFault::NotAFile;
}

FileContents refusedByType(FileContents file, FileFault fault) {
    return failed(std::move(file), fault,
                  fault == FileFault::Folder ? "is a folder, not a file" : "is not a regular file");
}

FileContents tooLarge(FileContents file, std::uint64_t size, FileKind kind) {
    const std::string reason =
        (size > 0 ? "is " + std::to_string(size) + " bytes, more" : std::string("holds more")) +
        " than the " + std::to_string(maxFileBytes(kind)) + " bytes " + nounOf(kind) + " may have";
    return failed(std::move(file), FileFault::TooLarge, reason);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads to the end, more than the limit counting as too large: a file can
// grow while it is read.
FileContents readOpen(FileContents file, int fd, std::uint64_t size, FileKind kind) {
    const std::size_t limit = maxFileBytes(kind);
    try {
        file.bytes.resize(static_cast<std::size_t>(size) + 1);
        std::size_t filled = 0;
        while (true) {
            if (filled == file.bytes.size()) {
                if (filled > limit) {
                    return tooLarge(std::move(file), 0, kind);
                }
                file.bytes.resize(std::min(limit + 1, filled * 2));
            }
            const ssize_t got = read(fd, file.bytes.data() + filled, file.bytes.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return cannot(std::move(file), "read", errno);
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        if (filled > limit) {
            return tooLarge(std::move(file), 0, kind);
        }
        file.bytes.resize(filled);
    } catch (const std::bad_alloc&) {
        return failed(std::move(file), FileFault::Unreadable, "not enough memory to read it");
    }
    return file;
}

}  // namespace

std::size_t maxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Stage:
            return maxStageFileBytes;
        case FileKind::Model:
            return maxModelFileBytes;
        case FileKind::Texture:
            return maxTextureFileBytes;
        case FileKind::Icon:
            return maxIconFileBytes;
        case FileKind::Script:
            return maxScriptFileBytes;
        case FileKind::Video:
            return maxVideoFileBytes;
        case FileKind::SoundBank:
            return maxSoundBankFileBytes;
        case FileKind::Settings:
            return maxSettingsFileBytes;
    }
    return 0;
}

FileContents readFile(const std::string& path, FileKind kind) {
    FileContents file;
    file.path = path;
    // Looked at before it is opened: opening a device or a pipe can do
    // something of itself, such as wake the writer of a pipe.
    struct stat named {};
    if (stat(path.c_str(), &named) != 0) {
        return cannot(std::move(file), "open", errno);
    }
    if (const FileFault fault = faultOf(named); fault != FileFault::None) {
        return refusedByType(std::move(file), fault);
    }
    // Not blocking, so that a pipe put in the file's place opens at once.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        return cannot(std::move(file), "open", errno);
    }
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) {
        return cannot(std::move(file), "read", errno);
    }
    if (const FileFault fault = faultOf(status); fault != FileFault::None) {
        return refusedByType(std::move(file), fault);
    }
    if (status.st_dev != named.st_dev || status.st_ino != named.st_ino) {
        return failed(std::move(file), FileFault::Unreadable, "was replaced as it was opened");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxFileBytes(kind)) {
        return tooLarge(std::move(file), size, kind);
    }
    return readOpen(std::move(file), fd.get(), size, kind);
}

FileContents readGameFile(std::string_view path, FileKind kind) {
    const GameFile found = findGameFile(path);
    if (found.found) {
        return readFile(found.path, kind);
    }
    FileContents file;
    file.path = found.path;
    return cannot(std::move(file), "open", ENOENT);
}

FileFault probeFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileFault::Missing : FileFault::Unreadable;
    }
    return faultOf(status);
}
