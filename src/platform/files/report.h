#pragma once

#include <string>
#include <string_view>

// The one way the game and its tools tell of a fault: one line on standard
// error, "subject: what: why", or "subject: what" without a why. The subject
// is the file concerned where there is one, else the part that failed. Each
// part goes out as printable() makes it, since most quote input.
void reportFault(std::string_view subject, std::string_view what, std::string_view why = {});

// The text with every byte that a terminal or a page would not show as a
// character written as \xNN: control characters, bytes that are no part of
// well-formed UTF-8, and the code points that are not characters (surrogates,
// U+FFFE and U+FFFF). Well-formed UTF-8 otherwise passes unchanged.
std::string printable(std::string_view text);
