#include <dlfcn.h>

// Mesa's GL dispatch, EGL and driver libraries keep blocks for the life of the
// process and are unloaded when a display closes; kept mapped, their blocks
// stay nameable by the leak suppressions.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglapi.so\n";
}

namespace {
const bool dispatchPinned = dlopen("libglapi.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
const bool eglPinned = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
const bool driverPinned =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;
}  // namespace
