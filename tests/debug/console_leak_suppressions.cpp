#include <dlfcn.h>

// Mesa's GL dispatch, EGL and software driver and fontconfig's cache keep
// blocks for the life of the process. The first three are unloaded before the
// leak check runs; kept mapped, their blocks stay nameable by the suppressions.
// Built in, so the suppressions hold however the tests are started.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglapi.so\nleak:libfontconfig\n";
}

namespace {
const bool dispatchPinned = dlopen("libglapi.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
const bool eglPinned = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_NODELETE) != nullptr;
const bool driverPinned =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;
}  // namespace
