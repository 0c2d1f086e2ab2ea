#include <dlfcn.h>

// Drawing meshes makes Mesa's software driver keep blocks for the life of the
// process, and it is unloaded before the leak check runs; kept mapped, its
// blocks stay nameable by the shared suppressions.
namespace {
const bool driverPinned =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;
}  // namespace
