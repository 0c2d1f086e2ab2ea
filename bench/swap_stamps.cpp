// Loaded into the game with LD_PRELOAD: stamps each buffer swap with the
// machine's monotonic clock as it returns, in nanoseconds, one a line, into
// the file SWAP_STAMPS names. Each stamp is written as it comes, so that a
// game stopped by a signal leaves every one of them.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

namespace {

int stampFile() {
    static const int file = [] {
        const char* path = std::getenv("SWAP_STAMPS");
        const int opened =
            path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
        if (opened < 0) {
            std::fprintf(stderr, "swap_stamps: SWAP_STAMPS names no file it can write\n");
        }
        return opened;
    }();
    return file;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec);
    if (stampFile() >= 0 && write(stampFile(), line, std::size_t(length)) != length) {
        std::fprintf(stderr, "swap_stamps: a stamp could not be written\n");
    }
}
