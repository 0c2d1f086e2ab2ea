// Loaded into the game with LD_PRELOAD: stamps each buffer swap with the
// machine's monotonic clock as it returns, and at exit writes the stamps, in
// nanoseconds, one a line, to the file SWAP_STAMPS names.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

struct SDL_Window;

namespace {

std::vector<long long>& stamps() {
    static std::vector<long long>* kept = [] {
        auto* made = new std::vector<long long>();
        made->reserve(1 << 16);
        std::atexit([] {
            const char* path = std::getenv("SWAP_STAMPS");
            std::FILE* out = path != nullptr ? std::fopen(path, "w") : nullptr;
            if (out == nullptr) {
                std::fprintf(stderr, "swap_stamps: SWAP_STAMPS names no file to write\n");
                return;
            }
            for (long long stamp : stamps()) {
                std::fprintf(out, "%lld\n", stamp);
            }
            std::fclose(out);
        });
        return made;
    }();
    return *kept;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    stamps().push_back(now.tv_sec * 1'000'000'000LL + now.tv_nsec);
}
