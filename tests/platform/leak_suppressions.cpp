#include <dlfcn.h>

// Mesa's EGL and GL dispatch libraries keep blocks for the life of the
// process. SDL's video start-up loads and unloads them once, which would leave
// those blocks in unmapped libraries that no suppression can name; keeping the
// libraries mapped lets the shared suppressions (and this one) attribute them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglapi.so\n";
}

namespace {
const bool dispatchPinned = dlopen("libglapi.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
const bool eglPinned = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
}  // namespace
