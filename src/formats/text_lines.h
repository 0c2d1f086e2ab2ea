#pragma once

#include <cstddef>
#include <string_view>

// The lines of a text file, as the stage and script readers take them. A line
// ends at a line feed or at the end of the text; a carriage return ending it
// is not part of the line. A line longer than the limit is cut to the limit and marked, and the
// rest of it skipped, so that no line costs more than the limit.
class TextLines {
  public:
    struct Line {
        std::string_view text;  // at most the limit
        int number = 0;         // counted from 1
        bool tooLong = false;
        bool terminated = true;  // false for a last line with no line feed
    };

    TextLines(std::string_view text, std::size_t limit) : rest_(text), limit_(limit) {}

    // False at the end of the text.
    bool next(Line& line);

  private:
    std::string_view rest_;
    std::size_t limit_;
    int number_ = 0;
};
