#include "platform/win32/file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/whole_file.h"

FileWriter::Refusal FileWriter::open(const std::string& path, std::string& reason) {
    close();
    // Looked at before it is opened, as opening a device or a pipe can do
    // something of itself.
    if (struct stat named{}; lstat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        reason = S_ISLNK(named.st_mode) ? "it is a symbolic link" : "it is not a regular file";
        return Refusal::CannotMake;
    }
    // Not truncated yet, and not waiting for a pipe's reader: what is put in
    // the file's place meanwhile is left as it was too.
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        // ENXIO: a pipe with no reader, or a device with nothing behind it.
        reason = errno == ELOOP   ? "it is a symbolic link"
                 : errno == ENXIO ? "it is not a regular file"
                                  : std::strerror(errno);
        return Refusal::CannotMake;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        reason = "it is not a regular file";
        return Refusal::CannotMake;
    }
    // Locked before it is emptied, so that another writer's file stays whole.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        reason = held ? "another program is writing it" : std::strerror(errno);
        ::close(descriptor);
        return held ? Refusal::HeldByAnother : Refusal::CannotMake;
    }
    if (ftruncate(descriptor, 0) != 0 ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        reason = std::strerror(errno);
        ::close(descriptor);
        return Refusal::CannotMake;
    }
    descriptor_ = descriptor;
    return Refusal::None;
}

bool FileWriter::write(std::string_view text, std::string& reason) {
    if (descriptor_ < 0) {
        reason = "the file is not open";
        return false;
    }
    return writeAll(descriptor_, text, reason);
}

bool FileWriter::sync(std::string& reason) {
    if (descriptor_ < 0 || fsync(descriptor_) != 0) {
        reason = descriptor_ < 0 ? "the file is not open" : std::strerror(errno);
        return false;
    }
    return true;
}

void FileWriter::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}
