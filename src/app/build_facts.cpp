#include "app/build_facts.h"

#if !defined(KEELAR_VERSION) || !defined(KEELAR_APP_ID) || !defined(KEELAR_DATA_FROM_GAMES) || \
    !defined(KEELAR_DATA_FROM_TOOLS)
#error "cmake/InstallLayout.cmake defines what the build fixes for this file"
#endif

const char* keelarVersion() {
    return KEELAR_VERSION;
}

const char* keelarAppId() {
    return KEELAR_APP_ID;
}

const char* installedDataFromGame() {
    return KEELAR_DATA_FROM_GAMES;
}

const char* installedDataFromTools() {
    return KEELAR_DATA_FROM_TOOLS;
}
