#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debug/debug_console.h"
#include "formats/input_codes.h"

namespace {

// One frame of keyboard: the keys held and the frame's time step.
struct Frame {
    std::vector<int> held;
    float dt = 0.125f;  // exact in binary, so repeat timing has no rounding
};

struct KeyState {
    std::uint8_t bytes[256] = {};
    explicit KeyState(const std::vector<int>& held) {
        for (int code : held) {
            bytes[code] = 0x80;
        }
    }
};

void play(DebugConsole& console, const std::vector<Frame>& frames) {
    for (const Frame& frame : frames) {
        console.update(frame.dt, KeyState(frame.held).bytes);
    }
}

// Presses and releases each key in turn, one frame each.
std::vector<Frame> typed(const std::string& text) {
    std::vector<Frame> frames;
    for (char c : text) {
        frames.push_back({{static_cast<unsigned char>(c)}});
        frames.push_back({{}});
    }
    return frames;
}

std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Frame> holding(int key, int frames) {
    return std::vector<Frame>(static_cast<std::size_t>(frames), Frame{{key}});
}

class ConsoleTest : public testing::Test {
  protected:
    DebugConsole console{nullptr, 800, 600, nullptr};
    std::vector<std::string> history() const {
        return {console.history().begin(), console.history().end()};
    }
};

struct EditCase {
    const char* name;
    std::vector<Frame> frames;
    std::string input;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsoleEditing : public ConsoleTest, public testing::WithParamInterface<EditCase> {};

TEST_P(ConsoleEditing, FramesLeaveTheInputLine) {
    play(console, GetParam().frames);
    EXPECT_EQ(console.inputLine(), GetParam().input);
}

const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD";

INSTANTIATE_TEST_SUITE_P(
    Rules, ConsoleEditing,
    testing::Values(
        EditCase{"LettersAndDigits", typed("HELLO 42"), "HELLO 42"},
        EditCase{"KeepsTheFirst38", typed(forty), forty.substr(0, 38)},
        EditCase{"KeyCodeIsTheCharacter",
                 {{{key::Numpad0}}, {{}}, {{key::Numpad1}}, {{}}, {{key::F1}}, {{}}},
                 "`ap"},
        EditCase{"CodesAbove7FAreIgnored", {{{0xBA}}, {{}}, {{0x80}}}, ""},
        EditCase{"HeldKeyRepeatsAfterTheInterval", holding('A', 4), "AA"},
        EditCase{
            "NoRepeatAtExactlyTheInterval", {{{'A'}, 0.1f}, {{'A'}, 0.3f}, {{'A'}, 0.0001f}}, "AA"},
        EditCase{"LowestNewKeyWinsOnePerFrame", {{{'C', 'B'}}, {{'C', 'B'}}}, "B"},
        EditCase{"NewKeyBeatsTheTimerOfAHeldOne", {{{'A'}}, {{'A', 'B'}}}, "AB"},
        EditCase{"BackspaceErasesAtOnce", typed("ABCD") + holding(key::Back, 1), "ABC"},
        EditCase{"BackspaceRepeatsAfterTheInterval", typed("ABCD") + holding(key::Back, 4), "AB"},
        EditCase{"BackspaceOnEmptyTypesNothing", holding(key::Back, 5), ""},
        EditCase{"BackquoteEmptiesTheLine", typed("AB") + holding(key::Oem3, 1), ""},
        EditCase{"BackquoteWinsOverTyping", {{{key::Oem3, 'A'}}}, ""},
        EditCase{"EnterTakesTheLine", typed("AB") + holding(key::Return, 3), ""}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(ConsoleTest, LowBitsAloneDoNotCountAsHeld) {
    std::uint8_t keys[256] = {};
    keys['A'] = 0x0F;  // toggle state only
    keys['B'] = 0x10;
    console.update(0.1f, keys);
    EXPECT_EQ(console.inputLine(), "B");
}

TEST_F(ConsoleTest, EnterRunsTheLineOnceEvenWhenHeld) {
    play(console, typed("ABC") + holding(key::Return, 5));
    EXPECT_EQ(history(), std::vector<std::string>{"ABC"});
}

TEST_F(ConsoleTest, EnterOnAnEmptyLineDoesNothing) {
    play(console, holding(key::Return, 3));
    EXPECT_TRUE(console.history().empty());
}

TEST_F(ConsoleTest, FpsUsesTheLastFrameTime) {
    play(console, typed("FPS"));
    play(console, {{{key::Return}, 0.016f}});
    EXPECT_EQ(history(), (std::vector<std::string>{"fps: 62.5", "FPS"}));
}

struct CommandCase {
    std::vector<std::string> lines;
    std::vector<std::string> history;  // newest first
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.lines.size() << " lines, last \"" << c.lines.back() << "\"";
}

class ConsoleCommands : public ConsoleTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(ConsoleCommands, LeaveTheHistory) {
    play(console, {{{}, 0.25f}});
    for (const std::string& line : GetParam().lines) {
        console.execute(line);
    }
    EXPECT_EQ(history(), GetParam().history);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleCommands,
    testing::Values(CommandCase{{"HELLO"}, {"HELLO"}}, CommandCase{{"A", "B", "CLS"}, {}},
                    CommandCase{{"A", "CLS "}, {"CLS ", "A"}},
                    CommandCase{{"A", "cls"}, {"cls", "A"}},
                    CommandCase{{"FPS"}, {"fps: 4", "FPS"}}, CommandCase{{"FPS "}, {"FPS "}},
                    CommandCase{{"LOG"}, {"LOG"}},
                    CommandCase{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
                                {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}},
                    CommandCase{{"1", "2", "3", "4", "FPS", "FPS", "FPS", "FPS"},
                                {"fps: 4", "FPS", "fps: 4", "FPS", "fps: 4", "FPS", "fps: 4", "FPS",
                                 "4", "3", "2"}}));

TEST_F(ConsoleTest, ReleaseEmptiesTheHistoryAndTheLine) {
    play(console, typed("AB"));
    console.addLine("X");
    console.release();
    EXPECT_TRUE(console.history().empty());
    EXPECT_TRUE(console.inputLine().empty());
    console.release();
}

TEST_F(ConsoleTest, ToggleFlipsVisibility) {
    EXPECT_FALSE(console.isVisible());
    console.toggle();
    EXPECT_TRUE(console.isVisible());
    console.toggle();
    EXPECT_FALSE(console.isVisible());
}

std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The program-wide log opens "log.htm" where it is first used: a folder of
// this test's own keeps parallel test runs apart.
TEST_F(ConsoleTest, LogWritesOneConsoleLine) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("keelar_console_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    console.execute("LOG HELLO <b>");
    console.execute("LOG");
    std::filesystem::current_path(previous);

    const auto lines = linesOf(folder / "log.htm");
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "    <div class=\"console\">Console> HELLO &lt;b></div>");
    EXPECT_EQ(history(), (std::vector<std::string>{"LOG", "LOG HELLO <b>"}));
}

}  // namespace
