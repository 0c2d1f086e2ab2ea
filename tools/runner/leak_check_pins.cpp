#include "leak_check_pins.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

void pinGraphicsDriversForLeakChecks() {
    for (const char* library : {"libglapi.so.0", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // A library that is not there has nothing to pin.
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
}
#else
void pinGraphicsDriversForLeakChecks() {}
#endif
