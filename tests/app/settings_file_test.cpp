#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "formats/input_codes.h"

namespace {

Settings chosen() {
    Settings settings;
    settings.display = DisplayChoice{1, false};
    settings.musicVolume = 3;
    settings.effectsVolume = 0;
    settings.keys.setKey(2, ShipAction::Starboard, 'J');
    settings.keys.setKey(1, ShipAction::Boost, key::Space);
    settings.keys.setPauseKey(key::F1);
    return settings;
}

struct ParseCase {
    const char* name;
    const char* text;
    Settings expected;
    // Empty: no fault; else words the fault must hold.
    const char* fault;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

Settings with(void (*change)(Settings&)) {
    Settings settings;
    change(settings);
    return settings;
}

class SettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, AppliesWhatIsRightAndNamesWhatIsWrong) {
    const SettingsRead read = parseSettings(GetParam().text);
    EXPECT_EQ(read.settings, GetParam().expected);
    if (*GetParam().fault == '\0') {
        EXPECT_EQ(read.fault, "");
    } else {
        EXPECT_NE(read.fault.find(GetParam().fault), std::string::npos) << read.fault;
        EXPECT_EQ(read.fault.find('\n'), std::string::npos) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsParse,
    testing::Values(
        ParseCase{"Empty", "", Settings{}, ""},
        ParseCase{"Valid",
                  "[display]\nresolution = \"1024x768\"\nfullscreen = false\n"
                  "[sound]\nmusic = 3\neffects = 0\n"
                  "[keys]\npause = \"F1\"\n"
                  "[keys.player1]\nboost = \"SPACE\"\n[keys.player2]\nstarboard = \"J\"\n",
                  chosen(), ""},
        ParseCase{"NoToml", "[display\nresolution = ", Settings{}, "line 1: "},
        ParseCase{"VolumeOutOfRange", "[sound]\nmusic = 11\neffects = 4\n",
                  with([](Settings& s) { s.effectsVolume = 4; }), "sound.music 11"},
        ParseCase{"VolumeNotANumber", "[sound]\neffects = \"loud\"\n", Settings{},
                  "sound.effects 'loud'"},
        ParseCase{"UnofferedResolution",
                  "[display]\nresolution = \"640x480\"\nfullscreen = false\n",
                  with([](Settings& s) {
                      s.display = DisplayChoice{0, false};
                  }),
                  "display.resolution '640x480'"},
        ParseCase{"FullscreenNotAFlag", "[display]\nresolution = \"1280x960\"\nfullscreen = 2\n",
                  with([](Settings& s) {
                      s.display = DisplayChoice{2, true};
                  }),
                  "display.fullscreen 2"},
        ParseCase{"UnknownKeyName", "[keys.player1]\nthrust = \"W\"\nport = \"NOSUCH\"\n",
                  Settings{}, "keys.player1.port 'NOSUCH'"},
        ParseCase{"KeyBoundTwice", "[keys.player2]\nthrust = \"W\"\n", Settings{},
                  "W is bound twice"},
        ParseCase{"PauseKey", "[keys]\npause = \"F1\"\n",
                  with([](Settings& s) { s.keys.setPauseKey(0x70); }), ""},
        ParseCase{"PauseOnAShipsKey", "[keys]\npause = \"U\"\n", Settings{}, "U is bound twice"},
        ParseCase{"AReservedKey", "[keys.player1]\nboost = \"ESCAPE\"\n", Settings{},
                  "keys.player1.boost 'ESCAPE' keeps its own use"},
        ParseCase{"UnknownSettingIsNamedTheRestApplies", "[sound]\nmusik = 2\nmusic = 2\n",
                  with([](Settings& s) { s.musicVolume = 2; }), "sound.musik"},
        ParseCase{"SectionOfTheWrongKind", "sound = 5\n", Settings{}, "sound is no table"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(SettingsText, ReadsBackAsWritten) {
    const SettingsRead read = parseSettings(formatSettings(chosen()));
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(read.settings, chosen());
    EXPECT_EQ(parseSettings(formatSettings(Settings{})).settings, Settings{});
}

class SettingsFile : public testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path() const { return (folder / "keelar" / "settings.toml").string(); }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("keelar_settings_" + std::to_string(getpid()));
};

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsAndSaysSo) {
    const SettingsRead read = readSettingsFile(path());
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_NE(read.fault.find("the defaults apply"), std::string::npos) << read.fault;
}

TEST_F(SettingsFile, WritingMakesAPrivateFolderAndReadsBack) {
    std::string reason;
    ASSERT_TRUE(writeSettingsFile(path(), chosen(), reason)) << reason;
    EXPECT_EQ(readSettingsFile(path()).settings, chosen());
    struct stat status {};
    ASSERT_EQ(stat((folder / "keelar").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "keelar"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

// A file rewritten in place would change under a second name for it too; a
// new file renamed over it leaves the old one whole.
TEST_F(SettingsFile, ANewFileReplacesTheOldOneWhole) {
    std::string reason;
    ASSERT_TRUE(writeSettingsFile(path(), Settings{}, reason)) << reason;
    const std::filesystem::path old = folder / "old.toml";
    std::filesystem::create_hard_link(path(), old);
    ASSERT_TRUE(writeSettingsFile(path(), chosen(), reason)) << reason;
    EXPECT_EQ(readSettingsFile(path()).settings, chosen());
    EXPECT_EQ(readSettingsFile(old.string()).settings, Settings{});
}

TEST_F(SettingsFile, AFolderInTheWayIsRefusedWithTheReason) {
    std::filesystem::create_directories(path());
    std::string reason;
    EXPECT_FALSE(writeSettingsFile(path(), chosen(), reason));
    EXPECT_FALSE(reason.empty());
    const SettingsRead read = readSettingsFile(path());
    EXPECT_EQ(read.settings, Settings{});
    EXPECT_NE(read.fault.find("cannot be read"), std::string::npos) << read.fault;
}

struct PathCase {
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
};

TEST(UserSettingsPath, FollowsTheXdgRules) {
    const PathCase cases[] = {
        {"/xdg", "/home/a", "/xdg/keelar/settings.toml"},
        {"", "/home/a", "/home/a/.config/keelar/settings.toml"},
        {"relative/config", "/home/a", "/home/a/.config/keelar/settings.toml"},
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(userSettingsPath(c.xdgConfigHome, c.home), c.expected) << c.xdgConfigHome;
    }
}

}  // namespace
