#include "platform/win32/input_script_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class InputScriptFile : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("input_script_test_" + std::to_string(getpid()));
};

// Long enough to take several reads.
TEST_F(InputScriptFile, ALongFileLoadsWhole) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += std::to_string(i) + " key tap A\n";
    }
    text += "1000 window close";  // no newline at the end
    const std::filesystem::path path = folder_ / "long.txt";
    std::ofstream(path, std::ios::binary) << text;
    InputScript script;
    ScriptError error;
    ASSERT_TRUE(loadInputScript(path.string(), script, error)) << error.message();
    ASSERT_EQ(script.events.size(), 1001u);
    EXPECT_EQ(script.events[999].time, 999.0);
    EXPECT_EQ(script.events.back().action, ScriptAction::WindowClose);
}

TEST_F(InputScriptFile, AnUnreadableFileIsRefusedNamingIt) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(folder_ / "absent.txt").string(), "cannot open"},
        {folder_.string(), "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InputScript script;
        script.events.push_back(ScriptEvent{});
        ScriptError error;
        EXPECT_FALSE(loadInputScript(c.path, script, error));
        EXPECT_EQ(error.line, 0);
        EXPECT_EQ(error.reason.rfind(c.path + ": ", 0), 0u) << error.reason;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        EXPECT_EQ(script.events.size(), 1u);  // the output is untouched
    }
}

}  // namespace
