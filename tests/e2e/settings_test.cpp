#include <gtest/gtest.h>

#include "scenario.h"

namespace {

// To the resolution screen (dumped there), back to the main menu, and into
// the game.
constexpr const char* resolutionThenGame =
    "0.20 key tap DOWN\n"
    "0.30 key tap RETURN\n"
    "0.40 key tap DOWN\n"
    "0.50 key tap RETURN\n"
    "0.70 key tap ESCAPE\n"
    "0.80 key tap ESCAPE\n"
    "1.00 key tap RETURN\n"
    "1.20 key down U\n"
    "1.20 key down NUMPAD3\n"
    "1.30 key up U\n"
    "1.30 key up NUMPAD3\n";

struct SettingsCase {
    const char* name;
    // Null: no file at all.
    const char* file;
    int highlighted;  // on the resolution screen
    int width;
    int height;
    bool fullscreen;
    int musicVolume;
    // Empty: nothing said; else words the one line on stderr holds.
    const char* said;
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsAtStart : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsAtStart, AreAppliedAsTheMenusOwnChoicesAndFaultsAreNamed) {
    const SettingsCase& c = GetParam();
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    if (c.file != nullptr) {
        folder.write("settings.toml", c.file);
    }
    const ProcessResult result =
        runScript(folder, resolutionThenGame,
                  {"--until", "1.6", "--no-draw", "--settings", folder / "settings.toml",
                   "--dump-at", "0.6:resolution.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue resolution = folder.dump("resolution.json");
    EXPECT_EQ(resolution["menu"]["screen"].text, "Resolution");
    EXPECT_EQ(resolution["menu"]["selected"].number, c.highlighted);
    EXPECT_EQ(resolution["settings"]["musicVolume"].number, c.musicVolume);

    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["mode"].text, "game");
    EXPECT_EQ(end["window"]["width"].number, c.width);
    EXPECT_EQ(end["window"]["height"].number, c.height);
    EXPECT_EQ(end["window"]["fullscreen"].boolean, c.fullscreen);

    // The test's game folder has no pictures or sound, which are named too.
    std::vector<std::string> lines;
    for (const std::string& line : result.errLines()) {
        if (line.find("settings.toml") != std::string::npos) {
            lines.push_back(line);
        }
    }
    if (*c.said == '\0') {
        EXPECT_TRUE(lines.empty()) << result.err;
    } else {
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_TRUE(lines[0].starts_with(folder / "settings.toml")) << lines[0];
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsAtStart,
    testing::Values(SettingsCase{"Missing", nullptr, 0, 800, 600, false, 10, "the defaults apply"},
                    SettingsCase{"Valid",
                                 "[display]\nresolution = \"1280x960\"\nfullscreen = false\n"
                                 "[sound]\nmusic = 3\n",
                                 2, 1280, 960, false, 3, ""},
                    SettingsCase{"Malformed", "[display\nresolution = \"1280x960\"\n", 0, 800, 600,
                                 false, 10, "line 1"},
                    SettingsCase{"OutOfRange",
                                 "[display]\nresolution = \"1024x768\"\n[sound]\nmusic = 42\n", 1,
                                 1024, 768, true, 10, "sound.music 42"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// Choosing 1280x960 rewrites the file; the next start opens with it
// highlighted and starts the game in it.
TEST(SettingsKept, AChoiceInTheMenuIsThereAtTheNextStart) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const std::string settings = folder / "keelar/settings.toml";
    const ProcessResult first = runScript(folder,
                                          "0.20 key tap DOWN\n"
                                          "0.30 key tap RETURN\n"
                                          "0.40 key tap DOWN\n"
                                          "0.50 key tap RETURN\n"
                                          "0.60 key tap DOWN\n"
                                          "0.70 key tap DOWN\n"
                                          "0.80 key tap RETURN\n",
                                          {"--no-draw", "--settings", settings});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(folder.read("keelar/settings.toml").find("1280x960"), std::string::npos)
        << folder.read("keelar/settings.toml");

    const ProcessResult second =
        runScript(folder, resolutionThenGame,
                  {"--until", "1.6", "--no-draw", "--settings", settings, "--dump-at",
                   "0.6:resolution.json", "--dump", "end.json"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err.find("settings.toml"), std::string::npos) << second.err;
    EXPECT_EQ(folder.dump("resolution.json")["menu"]["selected"].number, 2);
    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["window"]["width"].number, 1280);
    EXPECT_EQ(end["window"]["fullscreen"].boolean, true);
}

// Without --settings nothing is read or written, so that a scripted run
// plays the same for everyone.
TEST(SettingsKept, ARunWithoutTheOptionNeitherReadsNorWritesThePlayersFile) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const std::string saved = "[display]\nresolution = \"1280x960\"\nfullscreen = false\n";
    folder.write("config/keelar/settings.toml", saved);
    folder.write("script.txt",
                 "0.20 key tap DOWN\n"
                 "0.30 key tap RETURN\n"
                 "0.40 key tap DOWN\n"
                 "0.50 key tap RETURN\n"
                 "0.60 key tap DOWN\n"
                 "0.70 key tap RETURN\n"
                 "0.80 key tap ESCAPE\n"
                 "1.00 key tap RETURN\n"
                 "1.20 key tap U\n"
                 "1.20 key tap NUMPAD3\n");
    const ProcessResult result = runProgram(
        KEELAR_RUN_PATH, {"script.txt", "--data", folder.path(), "--no-draw", "--dump", "end.json"},
        folder.path(), {{"XDG_CONFIG_HOME", folder / "config"}, {"HOME", folder.path()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const JsonValue end = folder.dump("end.json");
    EXPECT_EQ(end["mode"].text, "game");
    EXPECT_EQ(end["window"]["width"].number, 1024) << "the run's own choice, not the file's";
    EXPECT_EQ(folder.read("config/keelar/settings.toml"), saved);
    EXPECT_FALSE(folder.exists(".config"));
}

}  // namespace
