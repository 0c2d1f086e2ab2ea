// Under AddressSanitizer: Mesa unloads its GL dispatch, EGL and software driver
// libraries before the leak check runs, and the blocks they keep for the
// life of the process would then come from unmapped code that no suppression in
// tests/lsan.supp can name. Kept mapped, they stay nameable. Linked into every
// test executable and into the runner the end-to-end tests start.

// The runner calls this itself; tests get it before main.
void pinGraphicsDriversForLeakChecks();

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <climits>
#include <initializer_list>
#include <string>

void pinGraphicsDriversForLeakChecks() {
    void* anyMesaLibrary = nullptr;
    // Not GLX's: the offscreen video driver never uses it, and kept mapped it
    // crashes the leak check's thread tracer.
    for (const char* library : {"libglapi.so.0", "libEGL_mesa.so.0"}) {
        // A library that is not there has nothing to pin.
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NODELETE); anyMesaLibrary == nullptr) {
            anyMesaLibrary = handle;
        }
    }
    // The drivers sit in dri/ beside Mesa's libraries, whichever folder the
    // architecture puts those in.
    char folder[PATH_MAX];
    if (anyMesaLibrary != nullptr && dlinfo(anyMesaLibrary, RTLD_DI_ORIGIN, folder) == 0) {
        dlopen((std::string(folder) + "/dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
}

namespace {
[[maybe_unused]] const bool pinnedBeforeMain = (pinGraphicsDriversForLeakChecks(), true);
}  // namespace
#else
void pinGraphicsDriversForLeakChecks() {}
#endif
