#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game reaches the machine only through the headers in src/platform; the
// libraries under them stay out of every other folder.
TEST(Layering, OnlyThePlatformIncludesTheSystemLibraries) {
    // The build compiles this file by its full path, which leads back to the tree.
    const char* fromEnvironment = std::getenv("KEELAR_SOURCE_DIR");
    const std::string root =
        fromEnvironment != nullptr
            ? std::string(fromEnvironment)
            : fs::path(__FILE__).parent_path().parent_path().parent_path().string();
    const std::regex systemInclude(
        R"(^\s*#\s*include\s*[<"](SDL[^>"]*|epoxy/[^>"]*|GL/[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*)[>"])");
    std::vector<std::string> offenders;
    int scanned = 0;
    for (const char* folder : {"src", "tools", "bench", "fuzz"}) {
        const fs::path base = fs::path(root) / folder;
        if (!fs::exists(base)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            const fs::path& path = entry.path();
            const std::string relative = fs::relative(path, root).generic_string();
            if (!entry.is_regular_file() || relative.starts_with("src/platform/") ||
                (path.extension() != ".h" && path.extension() != ".cpp")) {
                continue;
            }
            ++scanned;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (std::regex_search(line, systemInclude)) {
                    offenders.push_back(relative + ":" + std::to_string(number) + ": " + line);
                }
            }
        }
    }
    EXPECT_GT(scanned, 0) << "no sources found under " << root;
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
