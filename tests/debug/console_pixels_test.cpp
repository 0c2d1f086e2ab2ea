#include <gtest/gtest.h>

#include "debug/debug_console.h"
#include "ui/pixel_fixture.h"

namespace {

// Rows of the screen holding text: pixels clearly brighter than the panel.
struct TextRows {
    int top = -1;
    int bottom = -1;
    int leftmost = 1 << 30;
};

TextRows textRows(const pixels::Frame& frame, int fromY, int toY, int panelLevel) {
    TextRows rows;
    for (int y = fromY; y < toY; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.at(x, y).r > panelLevel + 25) {
                rows.top = rows.top < 0 ? y : rows.top;
                rows.bottom = y;
                rows.leftmost = std::min(rows.leftmost, x);
            }
        }
    }
    return rows;
}

class ConsolePixels : public testing::Test {
  protected:
    pixels::Screen screen{800, 600};
    void SetUp() override { ASSERT_NE(screen.device(), nullptr); }
};

TEST_F(ConsolePixels, HiddenConsoleDrawsNothing) {
    DebugConsole console(nullptr, 800, 600, screen.device());
    screen.clear();
    console.draw(screen.device());
    const auto frame = screen.read();
    EXPECT_EQ(frame.at(400, 450).r, 0);
    console.release();
}

TEST_F(ConsolePixels, PanelCoversTheLowerHalfTranslucently) {
    DebugConsole console(nullptr, 800, 600, screen.device());
    console.toggle();
    screen.clear(0xFF000000);
    console.draw(screen.device());
    auto frame = screen.read();
    // Grey 170 at alpha 119 over black.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{
             {0, 300}, {400, 450}, {799, 599}, {799, 300}, {10, 400}}) {
        EXPECT_NEAR(frame.at(x, y).r, 79, 6) << x << ", " << y;
    }
    EXPECT_EQ(frame.at(400, 298).r, 0);

    screen.clear(0xFFFFFFFF);
    console.draw(screen.device());
    frame = screen.read();
    EXPECT_NEAR(frame.at(400, 450).r, 215, 6) << "over white";
    console.release();
}

// Runs of text rows, top to bottom.
std::vector<TextRows> textLines(const pixels::Frame& frame, int panelLevel) {
    std::vector<TextRows> lines;
    for (int y = 300; y < frame.height; ++y) {
        const TextRows row = textRows(frame, y, y + 1, panelLevel);
        if (row.top < 0) {
            continue;
        }
        if (!lines.empty() && lines.back().bottom == y - 1) {
            lines.back().bottom = y;
            lines.back().leftmost = std::min(lines.back().leftmost, row.leftmost);
        } else {
            lines.push_back(row);
        }
    }
    return lines;
}

// The history line shows the prompt's own text, so both glyphs sit at the same
// offset from their line's top.
TEST_F(ConsolePixels, PromptAndNewestLineSitAt580And560) {
    DebugConsole console(nullptr, 800, 600, screen.device());
    console.toggle();
    console.addLine(">");
    screen.clear();
    console.draw(screen.device());
    const auto lines = textLines(screen.read(), 79);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].top - lines[0].top, 20);
    EXPECT_GE(lines[0].top, 560);
    EXPECT_LT(lines[0].top, 575);
    EXPECT_GE(lines[1].top, 580);
    EXPECT_GE(std::min(lines[0].leftmost, lines[1].leftmost), 5);
    console.release();
}

TEST_F(ConsolePixels, TypedTextFollowsThePrompt) {
    DebugConsole console(nullptr, 800, 600, screen.device());
    console.toggle();
    screen.clear();
    console.draw(screen.device());
    const auto promptOnly = textRows(screen.read(), 570, 600, 79);
    std::uint8_t keys[256] = {};
    keys['W'] = 0x80;
    console.update(0.1f, keys);
    screen.clear();
    console.draw(screen.device());
    const auto withText = textRows(screen.read(), 570, 600, 79);
    ASSERT_GE(promptOnly.top, 0);
    EXPECT_LT(withText.top, promptOnly.top) << "the W is taller than the >";
    EXPECT_EQ(textRows(screen.read(), 300, 560, 79).top, -1) << "no history";
    console.release();
}

TEST_F(ConsolePixels, ElevenLinesReachTheTopOfThePanel) {
    DebugConsole console(nullptr, 800, 600, screen.device());
    console.toggle();
    for (int i = 0; i < 12; ++i) {
        console.addLine("HHHH");
    }
    screen.clear();
    console.draw(screen.device());
    const auto frame = screen.read();
    const TextRows oldest = textRows(frame, 340, 380, 79);
    ASSERT_GE(oldest.top, 0);
    EXPECT_GE(oldest.top, 360);
    EXPECT_EQ(textRows(frame, 300, 358, 79).top, -1) << "a twelfth line was drawn";
    console.release();
}

}  // namespace
