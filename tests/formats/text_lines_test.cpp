/*
 * Drives TextLines over whole texts and compares the lines it hands out, with their flags, against
 * a table. linesOf collects them and also checks that numbering starts at 1 and has no gaps.
 */
#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds its own copy of the text, and the defaulted comparison lets whole vectors of lines be
// compared at once.
struct Seen {
    std::string text;
    bool tooLong;
    bool terminated;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> linesOf(std::string_view text, std::size_t limit) {
    std::vector<Seen> seen;
    TextLines lines(text, limit);
    int number = 0;
    for (TextLines::Line line; lines.next(line);) {
        EXPECT_EQ(line.number, ++number);
        seen.push_back({std::string(line.text), line.tooLong, line.terminated});
    }
    return seen;
}

TEST(TextLines, SplitAtLineFeedsDroppingCarriageReturnsAndCutOverLongLines) {
    // The limit is 4 in each row. "abcd\r\n" still fits because the carriage return is not
    // counted, while "abcde" is cut to "abcd" and flagged. An empty text has no lines, but a lone
    // "\n" has one.
    const struct {
        const char* name;
        std::string text;
        std::vector<Seen> lines;
    } cases[] = {
        {"nothing", "", {}},
        {"one empty line", "\n", {{"", false, true}}},
        {"crlf", "ab\r\ncd\r\n\r\n", {{"ab", false, true}, {"cd", false, true}, {"", false, true}}},
        {"last line open", "ab\ncd", {{"ab", false, true}, {"cd", false, false}}},
        {"at the limit", "abcd\r\nabcde\n", {{"abcd", false, true}, {"abcd", true, true}}},
        {"a line of blanks", "  \t\n", {{"  \t", false, true}}},
        {"cut, then the next line whole",
         std::string(100000, 'x') + "\nnext",
         {{"xxxx", true, true}, {"next", false, false}}},
        {"never ending", std::string(100000, '\0'), {{std::string(4, '\0'), true, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.text, 4), c.lines);
    }
}

}  // namespace
