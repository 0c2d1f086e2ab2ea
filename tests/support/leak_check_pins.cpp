// Under AddressSanitizer: Mesa unloads its GL dispatch, EGL, GLX and software
// driver libraries before the leak check runs, and the blocks they keep for the
// life of the process would then come from unmapped code that no suppression in
// tests/lsan.supp can name. Kept mapped, they stay nameable. Linked into every
// test executable and into the runner the end-to-end tests start.
//
// Which libraries and when once seemed to decide whether the leak check's
// tracer crashed; the crashes were the runtime's guess at dynamic TLS (see
// sanitizer_defaults.cpp), whose outcome moved with every change here.

// The runner calls this once it has chosen its drivers.
void pinGraphicsDriversForLeakChecks();

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <climits>
#include <string>

namespace {

void* pin(const char* library) {
    return dlopen(library, RTLD_LAZY | RTLD_NODELETE);
}

void pinMesa(bool withGlx) {
    // A library that is not there has nothing to pin.
    void* dispatch = pin("libglapi.so.0");
    void* egl = pin("libEGL_mesa.so.0");
    if (withGlx) {
        pin("libGLX_mesa.so.0");
    }
    void* anyMesaLibrary = dispatch != nullptr ? dispatch : egl;
    // The drivers sit in dri/ beside Mesa's libraries, whichever folder the
    // architecture puts those in.
    char folder[PATH_MAX];
    if (anyMesaLibrary != nullptr && dlinfo(anyMesaLibrary, RTLD_DI_ORIGIN, folder) == 0) {
        pin((std::string(folder) + "/dri/swrast_dri.so").c_str());
    }
}

#if defined(KEELAR_PIN_BEFORE_MAIN)
// The tests have no call of their own.
[[maybe_unused]] const bool pinnedBeforeMain = (pinMesa(false), true);
#endif

}  // namespace

void pinGraphicsDriversForLeakChecks() {
    pinMesa(true);
}
#else
void pinGraphicsDriversForLeakChecks() {}
#endif
