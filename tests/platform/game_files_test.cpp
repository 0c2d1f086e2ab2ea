#include "platform/files/game_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_reader.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own that is also the working folder, so relative
// names are found in it; the roots and kept listings are reset around it.
class GameFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("keelar-files-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
        setGameRoots({});
        forgetFolderListings();
    }
    void TearDown() override {
        setGameRoots({});
        forgetFolderListings();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    static void write(const fs::path& relative, const std::string& text) {
        if (relative.has_parent_path()) {
            fs::create_directories(relative.parent_path());
        }
        std::ofstream(relative, std::ios::binary) << text;
    }

    static std::string contentsOf(std::string_view name) {
        const FileContents file = readGameFile(name, FileKind::Stage);
        return file.ok() ? std::string(file.bytes.begin(), file.bytes.end()) : file.reason;
    }

    fs::path folder_;

  private:
    fs::path previous_;
};

TEST_F(GameFilesTest, SpellingsResolveAsOnACaseInsensitiveFileSystem) {
    write("Models/ship.x", "");
    write("Textures/Key_Icon.dds", "");
    write("World/stage2.map", "");
    const struct {
        const char* name;
        const char* found;  // null: not found
    } cases[] = {
        {"Models/ship.x", "Models/ship.x"},
        {"models/SHIP.X", "Models/ship.x"},
        {"Models\\ship.x", "Models/ship.x"},
        {"MODELS\\\\Ship.X", "Models/ship.x"},
        {"Models//ship.x", "Models/ship.x"},
        {"./Models/./ship.x", "Models/ship.x"},
        {"Textures\\key_icon.dds", "Textures/Key_Icon.dds"},
        {"world/STAGE2.MAP", "World/stage2.map"},
        {"world\\", "World"},
        {"Models/boat.x", nullptr},
        {"Model/ship.x", nullptr},
        {"Models/ship.x/more", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameFile file = findGameFile(c.name);
        EXPECT_EQ(file.found, c.found != nullptr);
        EXPECT_EQ(file.path, c.found != nullptr ? c.found : c.name);
    }
}

TEST_F(GameFilesTest, AnExactSpellingWinsElseTheFirstInByteOrderForEachComponent) {
    for (const char* name :
         {"Dup/readme.txt", "Dup/README.txt", "Dup/ReadMe.txt", "dup/only.txt", "DUP/readme.txt"}) {
        write(name, name);
    }
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"Dup/readme.txt", "Dup/readme.txt"},
        {"Dup/ReadMe.txt", "Dup/ReadMe.txt"},
        {"Dup/READme.txt", "Dup/README.txt"},
        {"dUP/readme.txt", "DUP/readme.txt"},
        // "DUP" is chosen first and not revisited, though it lacks the file.
        {"dUP/only.txt", nullptr},
        {"dup/ONLY.txt", "dup/only.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameFile file = findGameFile(c.name);
        EXPECT_EQ(file.found, c.found != nullptr);
        if (c.found != nullptr) {
            EXPECT_EQ(file.path, c.found);
            EXPECT_EQ(contentsOf(c.name), c.found);
        }
    }
}

TEST_F(GameFilesTest, RootsAreSearchedInOrderAndAbsolutePathsFromTheTop) {
    write("user/World/stage1.map", "user's stage1");
    write("installed/World/stage1.map", "installed stage1");
    write("installed/World/stage2.map", "installed stage2");
    write("user/Models/Ship.X", "user's ship");
    write("installed/Models/ship.x", "installed ship");
    setGameRoots({"user", (folder_ / "installed").string()});
    EXPECT_EQ(contentsOf("World/stage1.map"), "user's stage1");
    EXPECT_EQ(contentsOf("WORLD/stage2.map"), "installed stage2");
    EXPECT_EQ(contentsOf("Models/ship.x"), "user's ship") << "a root is searched whole first";
    EXPECT_EQ(findGameFile("World/stage2.map").path,
              (folder_ / "installed" / "World" / "stage2.map").string());
    EXPECT_FALSE(findGameFile("World/stage4.map").found);

    EXPECT_EQ(contentsOf((folder_ / "USER/World/STAGE1.map").string()), "user's stage1");
}

TEST_F(GameFilesTest, KeptListingsStillSeeFilesAddedOrRenamedSince) {
    write("Data/first.txt", "first");
    EXPECT_EQ(contentsOf("data/FIRST.txt"), "first");  // lists the two folders
    write("Data/Later.txt", "later");
    EXPECT_EQ(contentsOf("DATA/later.txt"), "later");
    fs::rename("Data/first.txt", "Data/First.TXT");
    EXPECT_EQ(contentsOf("data/first.txt"), "first");
    fs::remove("Data/First.TXT");
    EXPECT_FALSE(findGameFile("data/first.txt").found);
}

}  // namespace
