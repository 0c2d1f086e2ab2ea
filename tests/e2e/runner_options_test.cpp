#include <gtest/gtest.h>

#include "runner_options.h"

namespace {

ParsedOptions parse(std::vector<std::string> args) {
    return parseRunnerOptions(args);
}

TEST(RunnerOptions, DefaultsWithOnlyAScript) {
    const ParsedOptions parsed = parse({"play.txt"});
    ASSERT_EQ(parsed.error, "");
    const RunnerOptions& o = parsed.options;
    EXPECT_EQ(o.scriptPath, "play.txt");
    EXPECT_EQ(o.dataDirectory, ".");
    EXPECT_DOUBLE_EQ(o.step, 1.0 / 60.0);
    EXPECT_FALSE(o.until.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.dumpPath.empty());
    EXPECT_TRUE(o.dumpsAt.empty());
    EXPECT_TRUE(o.shotsAt.empty());
    EXPECT_FALSE(o.noDraw);
    EXPECT_FALSE(o.timedemo);
    EXPECT_FALSE(o.size.has_value());
}

TEST(RunnerOptions, EveryOptionInAnyOrder) {
    const ParsedOptions parsed =
        parse({"--data",     "game",     "--step",    "0.02",       "--dump-at",
               "1.5:a.json", "play.txt", "--until",   "12",         "--seed",
               "42",         "--dump",   "end.json",  "--shot-at",  "3:dir:with:colons.png",
               "--dump-at",  "2:b.json", "--no-draw", "--timedemo", "--size",
               "1280x1024"});
    ASSERT_EQ(parsed.error, "");
    const RunnerOptions& o = parsed.options;
    EXPECT_EQ(o.scriptPath, "play.txt");
    EXPECT_EQ(o.dataDirectory, "game");
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_DOUBLE_EQ(o.until.value(), 12.0);
    EXPECT_EQ(o.seed.value(), 42u);
    EXPECT_EQ(o.dumpPath, "end.json");
    ASSERT_EQ(o.dumpsAt.size(), 2u);
    EXPECT_DOUBLE_EQ(o.dumpsAt[0].seconds, 1.5);
    EXPECT_EQ(o.dumpsAt[0].path, "a.json");
    EXPECT_DOUBLE_EQ(o.dumpsAt[1].seconds, 2.0);
    EXPECT_EQ(o.dumpsAt[1].path, "b.json");
    ASSERT_EQ(o.shotsAt.size(), 1u);
    EXPECT_DOUBLE_EQ(o.shotsAt[0].seconds, 3.0);
    EXPECT_EQ(o.shotsAt[0].path, "dir:with:colons.png");
    EXPECT_TRUE(o.noDraw);
    EXPECT_TRUE(o.timedemo);
    ASSERT_TRUE(o.size.has_value());
    EXPECT_EQ(o.size->width, 1280);
    EXPECT_EQ(o.size->height, 1024);
}

// Values joined by "=", abbreviations and "--" as the C library's own parser
// reads them.
TEST(RunnerOptions, ValuesAfterAnEqualsSignAndAbbreviatedNames) {
    const ParsedOptions parsed =
        parse({"--data=game", "--step=0.02", "--until=12", "--dump=a=b.json", "--shot=3:s.png",
               "--no-d", "--", "-play.txt"});
    ASSERT_EQ(parsed.error, "");
    const RunnerOptions& o = parsed.options;
    EXPECT_EQ(o.dataDirectory, "game");
    EXPECT_TRUE(o.dataGiven);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_DOUBLE_EQ(o.until.value(), 12.0);
    EXPECT_EQ(o.dumpPath, "a=b.json");
    ASSERT_EQ(o.shotsAt.size(), 1u);
    EXPECT_EQ(o.shotsAt[0].path, "s.png");
    EXPECT_TRUE(o.noDraw);
    EXPECT_EQ(o.scriptPath, "-play.txt");
}

TEST(RunnerOptions, HelpAndVersionNeedNoScript) {
    for (const char* option : {"--help", "-h", "--version"}) {
        const ParsedOptions parsed = parse({option});
        EXPECT_EQ(parsed.error, "") << option;
        EXPECT_EQ(parsed.options.help, option != std::string("--version")) << option;
        EXPECT_EQ(parsed.options.version, option == std::string("--version")) << option;
    }
}

TEST(RunnerOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* errorMentions;
    };
    const Case cases[] = {
        {{}, "no input script"},
        {{"a.txt", "b.txt"}, "one script only"},
        {{"a.txt", "--frobnicate"}, "--frobnicate"},
        {{"a.txt", "--dump"}, "--dump needs a value"},
        {{"a.txt", "--dump="}, "--dump needs a file"},
        {{"a.txt", "--data", ""}, "--data needs a game folder"},
        {{"a.txt", "-x"}, "unknown option '-x'"},
        {{"a.txt", "--d", "x"}, "option '--d' is ambiguous"},
        {{"a.txt", "--timedemo=1"}, "--timedemo takes no value"},
        {{"a.txt", "--step=0"},
         "--step wants a positive number of seconds from 1e-9 to 1e9, not '0'"},
        {{"a.txt", "--step", "0"}, "--step"},
        {{"a.txt", "--step", "-0.1"}, "--step"},
        {{"a.txt", "--step", "fast"}, "'fast'"},
        {{"a.txt", "--step", "0.1s"}, "'0.1s'"},
        {{"a.txt", "--step", "inf"}, "--step"},
        {{"a.txt", "--until", "-1"}, "--until"},
        {{"a.txt", "--seed", "-3"}, "--seed"},
        {{"a.txt", "--seed", "99999999999"}, "--seed"},
        {{"a.txt", "--dump-at", "out.json"}, "SECONDS:FILE"},
        {{"a.txt", "--dump-at", "2:"}, "SECONDS:FILE"},
        {{"a.txt", "--shot-at", "x:shot.png"}, "SECONDS:FILE"},
        {{"a.txt", "--shot-at", ":shot.png"}, "SECONDS:FILE"},
        {{"a.txt", "--size", "640x480"}, "--size wants one of the menu's sizes (800x600, 1024x768"},
        {{"a.txt", "--size", "1280x1024x"}, "not '1280x1024x'"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parseRunnerOptions(c.args);
        EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos)
            << "args[0]=" << (c.args.empty() ? "" : c.args.back()) << " error: " << parsed.error;
    }
}

}  // namespace
