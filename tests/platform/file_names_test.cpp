#include "platform/files/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(FileNames, InsideTheGameFolder) {
    const struct {
        std::string_view name;
        bool inside;
    } cases[] = {
        {"a/b", true},
        {"", true},
        {"a..b", true},
        {"..a/b..", true},
        {"Textures\\sea.dds", true},
        {"a/../b", false},
        {"..", false},
        {"../x", false},
        {"x/..", false},
        {"a\\..\\b", false},
        {"a/..\\b", false},
        {"/abs", false},
        {"\\abs", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInsideGameFolder(c.name), c.inside) << '"' << c.name << '"';
    }
}

TEST(FileNames, LowerCasingTouchesOnlyAsciiLettersAndKeepsEveryByte) {
    EXPECT_EQ(lowerCased("Models\\Ship_01.X"), "models\\ship_01.x");
    EXPECT_EQ(lowerCased(""), "");
    const std::string withBytes("A\0\xC4Z", 4);
    EXPECT_EQ(lowerCased(withBytes), std::string("a\0\xC4z", 4));
}
