#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(GameCommandLine, ReadsEachOptionAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
        std::optional<std::string> data;
        // Part of the error; empty when the line is understood.
        std::string error;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt, ""},
        {{"--help"}, true, false, std::nullopt, ""},
        {{"-h"}, true, false, std::nullopt, ""},
        {{"--version"}, false, true, std::nullopt, ""},
        {{"--data", "mods/big sea"}, false, false, "mods/big sea", ""},
        {{"--data=mods/big sea"}, false, false, "mods/big sea", ""},
        {{"--data=a=b"}, false, false, "a=b", ""},
        {{"--data", "a", "--data", "b"}, false, false, "b", ""},
        {{"--data", "--help"}, false, false, "--help", ""},
        {{"--vers"}, false, true, std::nullopt, ""},
        {{"--data"}, false, false, std::nullopt, "--data needs"},
        {{"--data", ""}, false, false, std::nullopt, "--data needs"},
        {{"--data="}, false, false, std::nullopt, "--data needs"},
        {{"--fullscreen"}, false, false, std::nullopt, "unknown option '--fullscreen'"},
        {{"--fullscreen=yes"}, false, false, std::nullopt, "unknown option '--fullscreen'"},
        {{"-x"}, false, false, std::nullopt, "unknown option '-x'"},
        {{"-hx"}, true, false, std::nullopt, "unknown option '-x'"},
        {{"--help=yes"}, false, false, std::nullopt, "--help takes no value"},
        {{"stage2.map"}, false, false, std::nullopt, "'stage2.map'"},
        {{"--", "--data"}, false, false, std::nullopt, "unexpected argument '--data'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const GameCommandLine line = parseGameCommandLine(c.args);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.dataDirectory, c.data);
        if (c.error.empty()) {
            EXPECT_EQ(line.error, "");
        } else {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        }
    }
}

}  // namespace
