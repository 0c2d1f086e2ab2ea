#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run on a broken property, naming it, so that a finding says what
// failed and not only where.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}
