#include "debug/debug_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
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
    EXPECT_EQ(lines[12], "    <div class=\"console\">Console> 12 <b>&</div>");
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
