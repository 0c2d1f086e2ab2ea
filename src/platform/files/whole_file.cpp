#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string targetProblem(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return {};
    }
    return S_ISDIR(status.st_mode)   ? "it is a folder"
           : S_ISLNK(status.st_mode) ? "it is a symbolic link"
                                     : "it is not a regular file";
}

// Hidden beside the target, and named by this process and a count, so that
// two writers never share one.
int openFileBeside(const std::string& path, std::string& made) {
    static unsigned count = 0;
    const std::filesystem::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = (target.parent_path() /
                ("." + target.filename().string() + "." + std::to_string(getpid()) + "-" +
                 std::to_string(++count) + ".part"))
                   .string();
        const int descriptor =
            ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

}  // namespace

bool writeAll(int descriptor, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            reason = written < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason) {
    if (reason = targetProblem(path); !reason.empty()) {
        return false;
    }
    std::string part;
    const int descriptor = openFileBeside(path, part);
    if (descriptor < 0) {
        reason = std::string("cannot make a file beside it: ") + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(descriptor, bytes, reason);
    if (::close(descriptor) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(part.c_str());
    }
    return ok;
}
