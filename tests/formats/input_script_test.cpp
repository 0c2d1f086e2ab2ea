/*
 * Runs parseInputScript on scripts held in strings and checks both outcomes. Readable scripts go
 * through parseOk, and the tests then look at the events for time, line, action and codes. Refused
 * scripts are given to the parser directly, because those tests need the ScriptError and, for
 * malformed lines, the state the output script is left in. The tests share no state, and a
 * SCOPED_TRACE in each table loop names the row that failed.
 */
#include "formats/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/input_codes.h"

namespace {

// A failed parse is reported with EXPECT, which does not stop the test, so the script returned may
// hold no events. Callers therefore assert the number of events before they index into them.
InputScript parseOk(const std::string& text) {
    InputScript script;
    ScriptError error;
    EXPECT_TRUE(parseInputScript(text, script, error)) << error.message();
    return script;
}

TEST(InputScript, ReadsEveryKindOfEventInFileOrder) {
    const InputScript script = parseOk(
        "# a run\n"
        "\n"
        "0.50 key down RETURN          # a key by name\n"
        "0.60 key up RETURN\r\n"
        "  1.00\tkey down NUMPAD3\n"
        "2.00 pad 0 connect\n"
        "2.00 pad 1 button START down\n"
        "2.00 pad 0 lx -32768\n"
        "2.50 pad 0 rt 255\n"
        "3 pad 1 button LB up\n"
        "3 pad 1 disconnect\n"
        "9.00 key tap 0xC0\n"
        "10 window move begin\n"
        "10 window close\n");
    const struct {
        double time;
        int line;
        ScriptAction action;
    } expected[] = {
        {0.5, 3, ScriptAction::KeyDown},           {0.6, 4, ScriptAction::KeyUp},
        {1.0, 5, ScriptAction::KeyDown},           {2.0, 6, ScriptAction::PadConnect},
        {2.0, 7, ScriptAction::PadButtonDown},     {2.0, 8, ScriptAction::PadAxis},
        {2.5, 9, ScriptAction::PadAxis},           {3.0, 10, ScriptAction::PadButtonUp},
        {3.0, 11, ScriptAction::PadDisconnect},    {9.0, 12, ScriptAction::KeyTap},
        {10.0, 13, ScriptAction::WindowMoveBegin}, {10.0, 14, ScriptAction::WindowClose},
    };
    // This has to be an ASSERT, since the loop indexes expected by the same counter and the checks
    // below reach up to events[9].
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(script.events[i].time, expected[i].time);
        EXPECT_EQ(script.events[i].line, expected[i].line);
        EXPECT_EQ(script.events[i].action, expected[i].action);
    }
    EXPECT_EQ(script.events[0].key, key::Return);
    EXPECT_EQ(script.events[2].key, key::Numpad3);
    EXPECT_EQ(script.events[4].pad, 1);
    EXPECT_EQ(script.events[4].button, gamepad::Start);
    EXPECT_EQ(script.events[5].axis, PadAxis::LeftX);
    EXPECT_EQ(script.events[5].value, -32768);
    EXPECT_EQ(script.events[6].axis, PadAxis::RightTrigger);
    EXPECT_EQ(script.events[6].value, 255);
    EXPECT_EQ(script.events[7].button, gamepad::LeftShoulder);
    // The script gives this key as 0xC0, and the number must lead to the same code as the named
    // constant.
    EXPECT_EQ(script.events[9].key, key::Oem3);
    EXPECT_DOUBLE_EQ(script.lastEventTime(), 10.0);
}

TEST(InputScript, KeyAndButtonNamesGiveTheirCodes) {
    // Letters and digits stand for their own character codes, numpad and function keys run in
    // sequence (F1 is 0x70, so F12 is 0x7B), and a hex number is taken as the code itself, with
    // digits in either case.
    const struct {
        const char* name;
        int code;
    } keys[] = {
        {"A", 'A'},       {"Z", 'Z'},       {"0", '0'},        {"9", '9'},        {"SPACE", 0x20},
        {"RETURN", 0x0D}, {"ESCAPE", 0x1B}, {"BACK", 0x08},    {"UP", 0x26},      {"DOWN", 0x28},
        {"LEFT", 0x25},   {"RIGHT", 0x27},  {"NUMPAD0", 0x60}, {"NUMPAD9", 0x69}, {"OEM_3", 0xC0},
        {"F1", 0x70},     {"F12", 0x7B},    {"0xC0", 0xC0},    {"0x41", 'A'},     {"0xff", 0xFF},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        const InputScript script = parseOk(std::string("1 key down ") + k.name);
        ASSERT_EQ(script.events.size(), 1u);
        EXPECT_EQ(script.events[0].key, k.code);
    }
    // Pad buttons are single bits of a 16-bit mask and have their own set of names. The same word
    // can mean different codes: BACK is 0x08 as a key but 0x0020 as a button.
    const struct {
        const char* name;
        std::uint16_t bit;
    } buttons[] = {
        {"A", 0x1000},    {"B", 0x2000},    {"X", 0x4000},    {"Y", 0x8000},     {"START", 0x0010},
        {"BACK", 0x0020}, {"LB", 0x0100},   {"RB", 0x0200},   {"LS", 0x0040},    {"RS", 0x0080},
        {"UP", 0x0001},   {"DOWN", 0x0002}, {"LEFT", 0x0004}, {"RIGHT", 0x0008},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const InputScript script = parseOk(std::string("1 pad 0 button ") + b.name + " down");
        ASSERT_EQ(script.events.size(), 1u);
        EXPECT_EQ(script.events[0].button, b.bit);
    }
}

TEST(InputScript, AMalformedLineIsRefusedWithItsNumberAndReason) {
    // Each reason is matched as a part of the message, so a row can be as loose as "not in". The
    // rows sit just past the limits: 0x100 is one above the highest key code, 32768 and 256 are
    // one above the axis ranges, and lower-case "a" shows that key names are case-sensitive.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"soon key down A", "not a number"},
        {"-1 key down A", "not a number"},
        {"nan key down A", "not a number"},
        {"inf key down A", "not a number"},
        {"1.0", "expected a time and an event"},
        {"1 mouse move", "unknown event \"mouse\""},
        {"1 key press A", "unknown key action \"press\""},
        {"1 key down", "expected \"key down|up|tap NAME\""},
        {"1 key down A B", "expected \"key down|up|tap NAME\""},
        {"1 key down a", "unknown key \"a\""},
        {"1 key down F13", "unknown key \"F13\""},
        {"1 key down F01x", "unknown key"},
        {"1 key down NUMPAD10", "unknown key"},
        {"1 key down 0x100", "unknown key"},
        {"1 key down 0x", "unknown key"},
        {"1 key down 0x00", "unknown key"},
        {"1 pad 2 connect", "not 0 or 1"},
        {"1 pad -1 connect", "not 0 or 1"},
        {"1 pad 0", "expected \"pad N\""},
        {"1 pad 0 connect now", "unexpected words"},
        {"1 pad 0 button Z down", "unknown button \"Z\""},
        {"1 pad 0 button A pressed", "button NAME down|up"},
        {"1 pad 0 lx 32768", "not in -32768..32767"},
        {"1 pad 0 ly -32769", "not in -32768..32767"},
        {"1 pad 0 lt 256", "not in 0..255"},
        {"1 pad 0 rt -1", "not in 0..255"},
        {"1 pad 0 lx 1.5", "not in"},
        {"1 pad 0 lx", "expected \"pad N lx VALUE\""},
        {"1 pad 0 wobble 3", "unknown pad action \"wobble\""},
        {"1 window explode", "unknown window event"},
        {"1 window move", "unknown window event"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript script;
        // One event is put in beforehand, so that a parser that clears the output, or adds to it
        // before it fails, changes the size checked at the end.
        script.events.push_back(ScriptEvent{});
        ScriptError error;
        const std::string text = std::string("# header\n1 key down A\n\n") + c.line + "\n";
        EXPECT_FALSE(parseInputScript(text, script, error));
        EXPECT_EQ(error.line, 4);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        // Calling rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.message().rfind("line 4: ", 0), 0u) << error.message();
        EXPECT_EQ(script.events.size(), 1u);  // the output is untouched
    }
}

TEST(InputScript, ALineLongerThanAnyEventIsRefusedWithoutReadingItWhole) {
    const std::string text = "1 key down A\n2 key up A # " + std::string(5000, 'x') + "\n";
    InputScript script;
    ScriptError error;
    EXPECT_FALSE(parseInputScript(text, script, error));
    EXPECT_EQ(error.message(), "line 2: longer than 4096 characters");
}

}  // namespace
