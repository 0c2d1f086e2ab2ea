#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// While one lives, fault lines are kept in it instead of going to standard
// error: for a tool that judges a game folder by what the game would say of
// it. The latest one made keeps them.
class KeptFaults {
  public:
    KeptFaults();
    ~KeptFaults();
    KeptFaults(const KeptFaults&) = delete;
    KeptFaults& operator=(const KeptFaults&) = delete;

    // The lines kept so far, without their line ends; they are kept no more.
    std::vector<std::string> take();

  private:
    friend void reportFault(std::string_view, std::string_view, std::string_view);
    void keep(std::string line) { lines_.push_back(std::move(line)); }

    KeptFaults* outer_;
    std::vector<std::string> lines_;
};
