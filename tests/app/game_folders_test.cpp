#include "app/game_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/game_files.h"

namespace {

namespace fs = std::filesystem;

// An installed prefix, a build folder and a prefix whose game folder lacks its
// first stage, side by side in a folder of the test's own.
class GameFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("keelar-folders-" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* program : {"prefix/bin/keelar", "build/keelar", "broken/bin/keelar"}) {
            touch(root_ / program);
        }
        touch(root_ / "prefix/share/keelar/World/stage1.map");
        fs::create_directories(root_ / "broken/share/keelar/World");
        fs::create_directories(root_ / "cwd");
    }
    void TearDown() override {
        setGameRoots({});
        fs::current_path(start_);
        fs::remove_all(root_);
    }

    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "\n";
    }

    static std::string readText(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string at(const std::string& relative) const { return (root_ / relative).string(); }

    FolderFacts facts(const std::string& program) const {
        FolderFacts f;
        f.currentFolder = at("cwd");
        f.executable = at(program);
        f.dataFromProgram = "../share/keelar";
        f.home = "/home/player";
        return f;
    }

    fs::path root_;
    fs::path start_ = fs::current_path();
};

TEST_F(GameFoldersTest, ChoosesTheGivenTheInstalledOrTheCurrentFolder) {
    const std::string installed = at("prefix/share/keelar");
    const std::string xdgOwn = "/xdg/data/keelar";
    const std::string homeOwn = "/home/player/.local/share/keelar";
    auto with = [](FolderFacts f, auto change) {
        change(f);
        return f;
    };
    auto alone = [](const std::string& folder) {
        return GameFolders{folder, folder + "/log.htm", "", {folder}};
    };
    struct Case {
        const char* what;
        FolderFacts facts;
        GameFolders expected;
    };
    const Case cases[] = {
        {"a relative --data, even when installed",
         with(facts("prefix/bin/keelar"), [](FolderFacts& f) { f.dataDirectory = "mods/sea"; }),
         alone(at("cwd/mods/sea"))},
        {"an absolute --data",
         with(facts("build/keelar"), [](FolderFacts& f) { f.dataDirectory = "/srv/sea/"; }),
         alone("/srv/sea")},
        {"installed, under the XDG data home",
         with(facts("prefix/bin/keelar"), [](FolderFacts& f) { f.xdgDataHome = "/xdg/data"; }),
         {xdgOwn, xdgOwn + "/log.htm", xdgOwn, {xdgOwn, installed}}},
        {"installed, without an XDG data home",
         facts("prefix/bin/keelar"),
         {homeOwn, homeOwn + "/log.htm", homeOwn, {homeOwn, installed}}},
        {"installed, with a relative XDG data home, which does not count",
         with(facts("prefix/bin/keelar"), [](FolderFacts& f) { f.xdgDataHome = "data"; }),
         {homeOwn, homeOwn + "/log.htm", homeOwn, {homeOwn, installed}}},
        {"installed, with no home at all",
         with(facts("prefix/bin/keelar"), [](FolderFacts& f) { f.home.clear(); }),
         {}},
        {"an installed tool, which reads the player's folder first but writes in scratch",
         with(facts("prefix/bin/keelar"),
              [](FolderFacts& f) {
                  f.xdgDataHome = "/xdg/data";
                  f.tool = true;
              }),
         {"", "", "", {xdgOwn, installed}, true}},
        {"an installed tool with no home at all",
         with(facts("prefix/bin/keelar"),
              [](FolderFacts& f) {
                  f.home.clear();
                  f.tool = true;
              }),
         {"", "", "", {installed}, true}},
        {"a tool in a build folder",
         with(facts("build/keelar"), [](FolderFacts& f) { f.tool = true; }), alone(at("cwd"))},
        {"in a build folder", facts("build/keelar"), alone(at("cwd"))},
        {"beside a game folder without its first stage", facts("broken/bin/keelar"),
         alone(at("cwd"))},
        {"with no known program file",
         with(facts("build/keelar"), [](FolderFacts& f) { f.executable.clear(); }),
         alone(at("cwd"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFolders folders = chooseGameFolders(c.facts);
        EXPECT_EQ(folders.working, c.expected.working);
        EXPECT_EQ(folders.log, c.expected.log);
        EXPECT_EQ(folders.perUser, c.expected.perUser);
        EXPECT_EQ(folders.roots, c.expected.roots);
        EXPECT_EQ(folders.wantsScratch, c.expected.wantsScratch);
    }
}

TEST_F(GameFoldersTest, MakesThePerUserFolderAndLooksInItBeforeTheInstalledOne) {
    const std::string own = at("home/.local/share/keelar");
    const std::string game = at("prefix/share/keelar");
    const GameFolders folders{own, own + "/log.htm", own, {own, game}};
    std::ofstream(fs::path(game) / "log.css") << "installed";
    ASSERT_TRUE(enterGameFolders(folders));
    EXPECT_EQ(readText(fs::path(own) / "log.css"), "installed");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), own));
    EXPECT_EQ(gameRoots(), folders.roots);
    const GameFile installedStage = findGameFile("world/STAGE1.MAP");
    EXPECT_EQ(installedStage.path, game + "/World/stage1.map");
    touch(fs::path(own) / "World/stage1.map");
    forgetFolderListings();
    EXPECT_EQ(findGameFile("World/stage1.map").path, own + "/World/stage1.map");
    // A second start finds it made, and keeps a style sheet the player changed.
    std::ofstream(fs::path(own) / "log.css") << "mine";
    EXPECT_TRUE(enterGameFolders(folders));
    EXPECT_EQ(readText(fs::path(own) / "log.css"), "mine");
}

TEST_F(GameFoldersTest, AFolderItCannotUseIsOneLineNamingIt) {
    touch(root_ / "file");
    const std::string game = at("prefix/share/keelar");
    struct Case {
        GameFolders folders;
        std::string names;
        std::string says;
    };
    const Case cases[] = {
        {{at("absent"), "log.htm", "", {}}, at("absent") + ": ", "does not exist"},
        {{game, "log.htm", at("file/keelar"), {}}, at("file/keelar") + ": ", "cannot make"},
        {{at("file"), "log.htm", "", {}}, at("file") + ": ", "does not exist"},
        {{}, "keelar: ", "neither XDG_DATA_HOME nor HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(enterGameFolders(c.folders));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(c.names), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(fs::equivalent(fs::current_path(), start_));
    }
}

}  // namespace
