#include "platform/files/file_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/file_writer.h"

namespace {

namespace fs = std::filesystem;

class FileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("keelar-reader-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(FileReaderTest, OnlyARegularFileWithinItsKindsLimitIsRead) {
    std::ofstream(path("stage.map"), std::ios::binary) << "[Players]\n";
    fs::create_directory(path("folder.map"));
    ASSERT_EQ(mkfifo(path("pipe.map").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("zero.map"));
    // Sparse, so the size costs nothing on disk.
    std::ofstream(path("huge.map"), std::ios::binary).close();
    fs::resize_file(path("huge.map"), maxStageFileBytes + 1);
    std::ofstream(path("limit.map"), std::ios::binary).close();
    fs::resize_file(path("limit.map"), maxStageFileBytes);

    const struct {
        const char* name;
        FileFault fault;
        const char* reason;
    } cases[] = {
        {"stage.map", FileFault::None, ""},
        {"limit.map", FileFault::None, ""},
        {"absent.map", FileFault::Missing, "cannot open the file: no such file"},
        {"folder.map", FileFault::Folder, "is a folder, not a file"},
        {"pipe.map", FileFault::NotAFile, "is not a regular file"},
        {"zero.map", FileFault::NotAFile, "is not a regular file"},
        {"huge.map", FileFault::TooLarge,
         "is 4194305 bytes, more than the 4194304 bytes a stage may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileContents file = readFile(path(c.name), FileKind::Stage);
        EXPECT_EQ(file.fault, c.fault);
        EXPECT_EQ(file.reason, c.reason);
        EXPECT_EQ(file.path, path(c.name));
        EXPECT_EQ(file.bytes.size(), c.fault != FileFault::None ? 0u : fs::file_size(path(c.name)));
        // A probe looks at what the entry is, not at its size.
        EXPECT_EQ(probeFile(path(c.name)),
                  c.fault == FileFault::TooLarge ? FileFault::None : c.fault);
    }
}

TEST_F(FileReaderTest, TheLimitFollowsTheKind) {
    std::ofstream(path("big.dds"), std::ios::binary).close();
    fs::resize_file(path("big.dds"), maxStageFileBytes + 1);
    EXPECT_EQ(readFile(path("big.dds"), FileKind::Texture).fault, FileFault::None);
    EXPECT_EQ(readFile(path("big.dds"), FileKind::Icon).fault, FileFault::None);
    const FileContents asStage = readFile(path("big.dds"), FileKind::Stage);
    EXPECT_EQ(asStage.fault, FileFault::TooLarge);
    fs::resize_file(path("big.dds"), maxIconFileBytes + 1);
    EXPECT_NE(readFile(path("big.dds"), FileKind::Icon).reason.find("an icon"), std::string::npos);
}

}  // namespace

// What is no regular file is known by its name alone and never opened, so
// that naming a device or a pipe does nothing: a pipe's writer, for one,
// would wake. The log's writer holds to the same.
TEST_F(FileReaderTest, WhatIsNoRegularFileIsNeverOpened) {
    ASSERT_EQ(mkfifo(path("pipe.map").c_str(), 0600), 0);
    fs::create_directory(path("folder.map"));
    fs::create_symlink(path("pipe.map"), path("link.map"));
    // With a reader at the other end a writer's open would go through.
    const int reader = ::open(path("pipe.map").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, path("pipe.map").c_str(), IN_OPEN), 0);
    ASSERT_GE(inotify_add_watch(watcher, path("folder.map").c_str(), IN_OPEN), 0);
    for (const char* name : {"pipe.map", "folder.map", "link.map"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(readFile(path(name), FileKind::Stage).fault, FileFault::None);
        FileWriter writer;
        std::string reason;
        EXPECT_EQ(writer.open(path(name), reason), FileWriter::Refusal::CannotMake);
    }
    alignas(inotify_event) char events[4096];
    EXPECT_EQ(read(watcher, events, sizeof events), -1) << "something was opened";
    EXPECT_EQ(errno, EAGAIN);
    close(watcher);
    close(reader);
}
