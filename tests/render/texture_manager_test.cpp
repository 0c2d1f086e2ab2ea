#include "render/texture_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "device_fixture.h"
#include "texture_files.h"

namespace {

namespace fs = std::filesystem;

// The manager is one per process: every test starts it empty, on a fresh folder,
// and uses names of its own because failed names are never forgotten.
class TextureManagerTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        folder_ = fs::path(testing::TempDir()) /
                  ("textures_" + std::to_string(getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        manager().setDevice(device_.get());
        manager().setDirectory(folder_.string() + "/");
    }

    void TearDown() override {
        manager().releaseAll();
        manager().setDevice(nullptr);
        manager().setDirectory("");
        fs::remove_all(folder_);
        DeviceTest::TearDown();
    }

    static TextureManager& manager() { return TextureManager::instance(); }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        writeFile((folder_ / name).string(), bytes);
    }

    fs::path folder_;
};

TEST_F(TextureManagerTest, NamesDifferingInCaseShareOneTexture) {
    write("KEY_ICON.DDS", solidDds(4, 4, 0xFFFF0000));
    ASSERT_TRUE(manager().load("KEY_ICON.DDS"));
    Texture* loaded = manager().get("KEY_ICON.DDS");
    ASSERT_NE(loaded, nullptr);
    // Gone from disk: finding it again proves it came from the cache.
    fs::remove(folder_ / "KEY_ICON.DDS");
    EXPECT_EQ(manager().get("key_icon.dds"), loaded);
    EXPECT_TRUE(manager().load("Key_Icon.dds"));
    EXPECT_EQ(manager().find("KEY_icon.DDS")->texture.get(), loaded);
    EXPECT_EQ(manager().find("key_icon.dds")->name, "key_icon.dds");
}

TEST_F(TextureManagerTest, DirectoryPrefixIsPutBeforeTheNameAsGiven) {
    fs::create_directories(folder_ / "Textures");
    write("Textures/Mixed_Case.dds", solidDds(8, 4, 0xFF00FF00));
    manager().setDirectory(folder_.string() + "/Textures/");
    ASSERT_TRUE(manager().load("Mixed_Case.dds"));
    TextureEntry* entry = manager().find("MIXED_CASE.DDS");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "mixed_case.dds") << "the key leaves the directory out";
    EXPECT_EQ(entry->texture->width(), 8);
    EXPECT_EQ(entry->texture->height(), 4);

    // The name's letter case reaches the file system unchanged, which
    // matches a file of any case as the platform's own file system would.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager().load("MIXED_CASE_OTHER.dds"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("/Textures/MIXED_CASE_OTHER.dds"), std::string::npos) << printed;
    write("Textures/mixed_case_other.dds", solidDds(4, 4, 0xFF00FF00));
    EXPECT_TRUE(manager().load("MIXED_CASE_OTHER.dds"));
}

// As material names written on the platform the data comes from spell them.
TEST_F(TextureManagerTest, NamesFindTheirFileInAnyCaseWithEitherSlash) {
    fs::create_directories(folder_ / "Textures");
    write("Textures/key_icon.dds", solidDds(2, 2, 0xFF0000FF));
    for (const char* name : {"Textures\\key_icon.dds", "TEXTURES/Key_Icon.DDS",
                             "textures\\\\KEY_ICON.dds", "Textures//key_icon.dds"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        const Texture* texture = manager().get(name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 2);
    }
}

TEST_F(TextureManagerTest, MissingFileFailsOnceAndIsNeverTriedAgain) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager().get("missing.dds"), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("missing.dds"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;

    // Even once the file exists, get remembers the failure in any letter case.
    write("missing.dds", solidDds(4, 4, 0xFFFFFFFF));
    EXPECT_EQ(manager().get("missing.dds"), nullptr);
    EXPECT_EQ(manager().get("MISSING.dds"), nullptr);
    // load does not consult the failed names.
    EXPECT_TRUE(manager().load("missing.dds"));
}

TEST_F(TextureManagerTest, APreloadThatFailsIsReportedOnceAndNotTriedAgainByGet) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager().load("absent.dds"));
    EXPECT_EQ(manager().get("ABSENT.dds"), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

TEST_F(TextureManagerTest, GetWithoutADeviceMarksTheNameFailed) {
    write("early.dds", solidDds(4, 4, 0xFFFFFFFF));
    manager().setDevice(nullptr);
    EXPECT_FALSE(manager().load("early.dds"));
    EXPECT_EQ(manager().get("early.dds"), nullptr);
    manager().setDevice(device_.get());
    EXPECT_EQ(manager().get("early.dds"), nullptr);
    EXPECT_EQ(manager().find("early.dds"), nullptr);
}

TEST_F(TextureManagerTest, ReleaseAllDropsTexturesAndGetReloadsFromDisk) {
    write("reloaded.dds", solidDds(4, 4, 0xFFFFFFFF));
    ASSERT_NE(manager().get("reloaded.dds"), nullptr);
    manager().releaseAll();
    EXPECT_EQ(manager().find("reloaded.dds"), nullptr);
    write("reloaded.dds", solidDds(16, 2, 0xFFFFFFFF));
    Texture* again = manager().get("reloaded.dds");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), 16);
}

TEST_F(TextureManagerTest, BadFilesAndEscapingNamesAreRefusedWithOneLine) {
    std::vector<std::uint8_t> truncated = solidDds(4, 4, 0xFFFFFFFF);
    truncated.resize(truncated.size() - 1);
    write("truncated.dds", truncated);
    write("junk.dds", {'n', 'o', 'p', 'e'});
    fs::create_directory(folder_ / "folder.dds");

    struct Case {
        std::string name;
        std::string fault;
    };
    const Case cases[] = {
        {"truncated.dds", "truncated"},
        {"junk.dds", "not a DDS, JPEG, PNG, BMP or TGA"},
        {"folder.dds", "is a folder, not a file"},
        {"../outside.dds", "leaves the game folder"},
        {"Textures/../../outside.dds", "leaves the game folder"},
        {"/etc/passwd", "leaves the game folder"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(manager().get(c.name), nullptr) << c.name;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.name), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.fault), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

// A spelling asked for once is answered from then on without the cache's
// search; what it answers must still follow the cache.
TEST_F(TextureManagerTest, ARepeatedSpellingFollowsTheCache) {
    write("mast.dds", solidDds(4, 4, 0xFFFFFFFF));
    Texture* mast = manager().get("Mast.DDS");
    ASSERT_NE(mast, nullptr);
    fs::remove(folder_ / "mast.dds");
    EXPECT_EQ(manager().get("Mast.DDS"), mast);
    EXPECT_EQ(manager().get("MAST.dds"), mast);

    testing::internal::CaptureStderr();
    EXPECT_EQ(manager().get("Late.dds"), nullptr);
    write("late.dds", solidDds(2, 2, 0xFFFFFFFF));
    EXPECT_EQ(manager().get("Late.dds"), nullptr);
    EXPECT_EQ(manager().get("LATE.DDS"), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    // A load that succeeds where get failed makes the name available to get.
    ASSERT_TRUE(manager().load("late.dds"));
    EXPECT_EQ(manager().get("Late.dds"), manager().find("late.dds")->texture.get());

    // After a release the same spelling loads the file afresh.
    manager().releaseAll();
    write("mast.dds", solidDds(16, 2, 0xFFFFFFFF));
    Texture* again = manager().get("Mast.DDS");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), 16);
}

TEST_F(TextureManagerTest, APreloadDecodesEveryFileAndRemembersEachFailureOnce) {
    std::vector<std::string> names;
    for (int i = 1; i <= 6; ++i) {
        write("plank" + std::to_string(i) + ".dds", solidDds(i, 2, 0xFF808080));
        names.push_back("Plank" + std::to_string(i) + ".DDS");
    }
    write("rotten.dds", {'D', 'D', 'S', ' ', 0});
    names.insert(names.end(), {"plank1.dds", "rotten.dds", "adrift.dds", "../overboard.dds"});

    testing::internal::CaptureStderr();
    manager().preload(names);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (int i = 1; i <= 6; ++i) {
        const TextureEntry* entry = manager().find("plank" + std::to_string(i) + ".dds");
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->texture->width(), i);
    }
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3) << printed;
    for (const char* fault : {"rotten.dds: bad DDS texture", "adrift.dds", "../overboard.dds"}) {
        EXPECT_NE(printed.find(fault), std::string::npos) << printed;
    }

    // The failures are not tried again, by get nor by another preload.
    write("adrift.dds", solidDds(4, 4, 0xFFFFFFFF));
    testing::internal::CaptureStderr();
    manager().preload({"adrift.dds", "rotten.dds"});
    EXPECT_EQ(manager().get("Adrift.dds"), nullptr);
    EXPECT_EQ(manager().get("rotten.dds"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
