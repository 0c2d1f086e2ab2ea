#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder per test for model files written by the test.
class ModelFiles {
  public:
    ModelFiles() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("keelar_models_" + std::to_string(::getpid()) + "_" +
                   std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ModelFiles() { std::filesystem::remove_all(folder_); }

    // The folder with a trailing slash, as a directory prefix.
    std::string folder() const { return folder_.string() + "/"; }

    std::string write(const std::string& name, const std::string& body) const {
        const std::string path = folder() + name;
        std::ofstream(path, std::ios::binary) << "xof 0303txt 0032\n" << body;
        return path;
    }

  private:
    std::filesystem::path folder_;
};
