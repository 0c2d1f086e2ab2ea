#pragma once

#include <string_view>

// The one way the game and its tools tell of a fault: one line on standard
// error, "subject: what: why", or "subject: what" without a why. The subject
// is the file concerned where there is one, else the part that failed.
void reportFault(std::string_view subject, std::string_view what, std::string_view why = {});
