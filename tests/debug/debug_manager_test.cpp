#include "debug/debug_manager.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

bool aprilFools(std::tm& out) {
    out = {};
    out.tm_year = 2007 - 1900;
    out.tm_mon = 3;
    out.tm_mday = 1;
    out.tm_hour = 9;
    out.tm_min = 5;
    out.tm_sec = 0;
    return true;
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class DebugManagerTest : public testing::Test {
  protected:
    std::string path = (std::filesystem::temp_directory_path() /
                        ("keelar_log_" + std::to_string(::getpid()) + ".htm"))
                           .string();
    void TearDown() override { std::filesystem::remove(path); }
};

const std::vector<std::string> header = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
    "<html>",
    "  <head>",
    "    <title>DebugManager Test</title>",
    "    <link rel=\"stylesheet\" title=\"primary\" href=\"log.css\" type=\"text/css\"/>",
    "  </head>",
    "  <body>",
};
const std::string stars = "    <div class=\"h1\">*********************************</div>";

}  // namespace

TEST_F(DebugManagerTest, AnEmptyRunIsSixteenLines) {
    { DebugManager log(path, aprilFools); }
    std::vector<std::string> expected = header;
    expected.insert(expected.end(),
                    {stars, "    <div class=\"h1\">Log Started 09:05:00 01/04/2007</div>", stars,
                     stars, "    <div class=\"h1\">Log Ended 09:05:00 01/04/2007</div>", stars,
                     "  </body>", "</html>"});
    EXPECT_EQ(readLines(path), expected);
}

TEST_F(DebugManagerTest, LineFormsByClassFlushedAsWritten) {
    DebugManager log(path, aprilFools);
    log.message() << "text";
    log.endMessage();
    log.setClass("console");
    log.message() << "Console> " << 12 << " <b>&";
    log.endMessage();
    log.setClass("__sys");
    log.message() << "raw";
    log.endMessage();
    // Every line is on disk before the log closes.
    const std::vector<std::string> lines = readLines(path);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[11], "    <div>text</div>");
    EXPECT_EQ(lines[12], "    <div class=\"console\">Console> 12 &lt;b>&amp;</div>");
    EXPECT_EQ(lines[13], "raw");
}

TEST_F(DebugManagerTest, ASecondRunOverwritesTheFile) {
    {
        DebugManager first(path, aprilFools);
        first.message() << "first run";
        first.endMessage();
    }
    { DebugManager second(path, aprilFools); }
    EXPECT_EQ(readLines(path).size(), 16u);
}

TEST_F(DebugManagerTest, UnconvertibleTimeGivesAnEmptyStamp) {
    {
        DebugManager log(path, [](std::tm&) { return false; });
    }
    EXPECT_EQ(readLines(path)[9], "    <div class=\"h1\">Log Started </div>");
}

TEST(DebugManager, UnwritableFileIsIgnored) {
    DebugManager log("/nonexistent-folder/log.htm", aprilFools);
    log.message() << "lost";
    log.endMessage();
    EXPECT_EQ(log.message().str(), "");
}

// Another file's name, a pipe nobody reads or a folder that is not there: the
// run goes on without a log, says so once, and writes through nothing.
TEST_F(DebugManagerTest, ALogItCannotMakeIsReportedOnceAndNothingIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    const std::string target = path + ".target";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string logPath;
        const char* reason;
    } cases[] = {
        {"link to a file",
         [&] {
             std::ofstream(target) << "precious\n";
             fs::create_symlink(target, path);
         },
         path, "symbolic link"},
        {"dangling link", [&] { fs::create_symlink(target, path); }, path, "symbolic link"},
        {"pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, path, "not a regular file"},
        {"missing folder", [] {}, path + ".folder/log.htm", "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        testing::internal::CaptureStderr();
        {
            DebugManager log(c.logPath, aprilFools);
            log.message() << "lost";
            log.endMessage();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind(c.logPath + ": the log cannot be written: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        if (fs::exists(target)) {
            EXPECT_EQ(readLines(target), std::vector<std::string>{"precious"});
        }
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "no log made in its place";
        fs::remove(target);
        fs::remove(path);
    }
}

namespace {

// The page as an XML parser reads it: the text of each div, or the parser's
// complaint.
struct ParsedPage {
    std::string error;
    std::vector<std::string> divs;
    std::vector<std::string> classes;
    bool inDiv = false;
};

ParsedPage parsePage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParsedPage page;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &page);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& page = *static_cast<ParsedPage*>(data);
            if (std::string(name) == "div") {
                page.inDiv = true;
                page.divs.emplace_back();
                page.classes.emplace_back();
                for (int i = 0; attributes[i] != nullptr; i += 2) {
                    if (std::string(attributes[i]) == "class") {
                        page.classes.back() = attributes[i + 1];
                    }
                }
            }
        },
        [](void* data, const XML_Char*) { static_cast<ParsedPage*>(data)->inDiv = false; });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
        auto& page = *static_cast<ParsedPage*>(data);
        if (page.inDiv) {
            page.divs.back().append(s, std::size_t(length));
        }
    });
    if (XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_ERROR) {
        page.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                     std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return page;
}

}  // namespace

// Whatever a message holds, the page stays well-formed XML and the message
// reads back as written, but for what is no character, which reads as \xNN.
TEST_F(DebugManagerTest, EveryMessageLeavesAPageAnXmlParserReads) {
    const struct {
        const char* name;
        std::string cssClass;
        std::string text;
        std::string readBack;
    } cases[] = {
        {"markup", "console", "Console> <&> <b>bold</b> &amp; ]]> <!-- x --> <![CDATA[",
         "Console> <&> <b>bold</b> &amp; ]]> <!-- x --> <![CDATA["},
        {"quotes", "", "\"double\" and 'single'", "\"double\" and 'single'"},
        {"a class with markup in it", "a\"b<c&d", "text", "text"},
        {"control bytes", "", std::string("a\x01\x1B[2J\tb\n\x7F", 10) + '\0' + "z",
         "a\\x01\\x1B[2J\\x09b\\x0A\\x7F\\x00z"},
        {"invalid UTF-8", "", "bad \xFF\xC0\xAF \xED\xA0\x80 cut \xE2\x82",
         "bad \\xFF\\xC0\\xAF \\xED\\xA0\\x80 cut \\xE2\\x82"},
        {"well-formed UTF-8", "", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB4",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB4"},
    };
    {
        DebugManager log(path, aprilFools);
        for (const auto& c : cases) {
            log.setClass(c.cssClass);
            log.message() << c.text;
            log.endMessage();
        }
    }
    const ParsedPage page = parsePage(path);
    ASSERT_EQ(page.error, "");
    ASSERT_EQ(page.divs.size(), 6u + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(page.divs[3 + i], cases[i].readBack);
        EXPECT_EQ(page.classes[3 + i], cases[i].cssClass);
    }
}

// A second game started in the folder keeps clear of the first's log, says
// where its own goes, and once every name is taken writes none.
TEST_F(DebugManagerTest, ALogAnotherGameIsWritingIsLeftWholeAndTheNextOneWritesBesideIt) {
    namespace fs = std::filesystem;
    const std::string base = path.substr(0, path.size() - 4);
    const auto nth = [&base](int n) { return base + "-" + std::to_string(n) + ".htm"; };
    std::vector<std::unique_ptr<DebugManager>> games;
    games.push_back(std::make_unique<DebugManager>(path, aprilFools));
    games[0]->message() << "first game";
    games[0]->endMessage();
    for (int n = 2; n <= 9; ++n) {
        testing::internal::CaptureStderr();
        games.push_back(std::make_unique<DebugManager>(path, aprilFools));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  path + ": another game is writing this log: this game's log is " + nth(n) + "\n");
        games.back()->message() << "game " << n;
        games.back()->endMessage();
    }
    testing::internal::CaptureStderr();
    {
        DebugManager tenth(path, aprilFools);
        tenth.message() << "lost";
        tenth.endMessage();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path + ": another game is writing this log: this game writes none\n");
    games[0]->message() << "first game again";
    games[0]->endMessage();
    games.clear();

    const ParsedPage first = parsePage(path);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.divs[3], "first game");
    EXPECT_EQ(first.divs[4], "first game again");
    EXPECT_EQ(first.divs.size(), 8u);
    for (int n = 2; n <= 9; ++n) {
        const ParsedPage page = parsePage(nth(n));
        EXPECT_EQ(page.error, "") << n;
        ASSERT_EQ(page.divs.size(), 7u) << n;
        EXPECT_EQ(page.divs[3], "game " + std::to_string(n));
        fs::remove(nth(n));
    }
    EXPECT_FALSE(fs::exists(nth(10)));

    // Once the first game is gone its name is free again.
    { DebugManager again(path, aprilFools); }
    EXPECT_EQ(readLines(path).size(), 16u);
}
