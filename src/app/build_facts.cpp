#include "app/build_facts.h"

#if !defined(KEELAR_VERSION) || !defined(KEELAR_DATA_FROM_BIN)
#error "cmake/Install.cmake defines KEELAR_VERSION and KEELAR_DATA_FROM_BIN for this file"
#endif

const char* keelarVersion() {
    return KEELAR_VERSION;
}

const char* installedDataFromBin() {
    return KEELAR_DATA_FROM_BIN;
}
