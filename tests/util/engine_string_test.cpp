#include "util/engine_string.h"

#include <gtest/gtest.h>

#include <string>

TEST(EngineString, ConstructionCapacities) {
    const EngineString empty;
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_EQ(empty.capacity(), 1);
    EXPECT_EQ(EngineString(10).capacity(), 11);
    EXPECT_EQ(EngineString(10).length(), 0);
    EXPECT_EQ(EngineString(-3).capacity(), 1);
    const EngineString text("abc");
    EXPECT_EQ(text.length(), 3);
    EXPECT_EQ(text.capacity(), 4);
    const EngineString bytes("abcdef", 2);
    EXPECT_STREQ(bytes.c_str(), "ab");
    const EngineString copy(text);
    EXPECT_EQ(copy.capacity(), 4);
    EXPECT_STREQ(copy.c_str(), "abc");
}

TEST(EngineString, GrowthLeaves255SpareAndNeverShrinks) {
    EngineString s;
    s.append("0123456789");
    EXPECT_EQ(s.capacity(), 265);
    s.append('x');
    EXPECT_EQ(s.capacity(), 265);  // no new buffer for one more character
    EXPECT_STREQ(s.c_str(), "0123456789x");

    EngineString full("ab");  // capacity 3: one more character needs length + 256
    full.append('c');
    EXPECT_EQ(full.capacity(), 258);

    EngineString shrinking(std::string(300, 'a').c_str());
    shrinking.assign(EngineString("b"));
    EXPECT_EQ(shrinking.capacity(), 301);
    EXPECT_STREQ(shrinking.c_str(), "b");
}

TEST(EngineString, AssignReplacesATooSmallBuffer) {
    EngineString s("ab");
    s.assign(EngineString("longer text"));
    EXPECT_EQ(s.capacity(), 11 + 255);
    EXPECT_STREQ(s.c_str(), "longer text");
    EngineString same("xyz");
    same.assign(same);
    EXPECT_STREQ(same.c_str(), "xyz");
}

TEST(EngineString, AppendToItself) {
    EngineString s("abc");
    s.append(s);
    EXPECT_STREQ(s.c_str(), "abcabc");
    s << s;
    EXPECT_STREQ(s.c_str(), "abcabcabcabc");
}

TEST(EngineString, StreamingAndConcatenation) {
    EngineString s;
    s << "x=" << 42 << "," << -7;
    EXPECT_STREQ(s.c_str(), "x=42,-7");
    const EngineString sum = EngineString("island01") + EngineString("T.X");
    EXPECT_STREQ(sum.c_str(), "island01T.X");
    EXPECT_EQ(sum.capacity(), sum.length() + 1);
}

TEST(EngineString, RangesOutsideTheStringGiveError) {
    const EngineString abc("abc");
    struct Case {
        EngineString result;
        const char* expected;
    } cases[] = {
        {abc.left(2), "ab"},
        {abc.left(3), "abc"},
        {abc.left(0), ""},
        {abc.left(4), "Error"},
        {abc.left(-1), "Error"},
        {abc.right(1), "c"},
        {abc.right(3), "abc"},
        {abc.right(4), "Error"},
        {abc.right(-1), "Error"},
        {abc.mid(1, 2), "bc"},
        {abc.mid(3, 0), ""},
        {abc.mid(2, 2), "Error"},
        {abc.mid(-1, 1), "Error"},
        {abc.mid(1, -1), "Error"},
        {abc.mid(2147483647, 2147483647), "Error"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.result.c_str(), c.expected);
    }
    EXPECT_EQ(abc.left(4).capacity(), 6);
    EXPECT_EQ(abc.mid(1, 2).capacity(), 3);
}

TEST(EngineString, DerivedVegetationName) {
    EngineString t("island01.x");
    const EngineString suffix("T.X");
    t.assign(t.left(t.length() - 2) + suffix);
    EXPECT_STREQ(t.c_str(), "island01T.X");
}

TEST(EngineString, FurtherOperations) {
    EXPECT_TRUE(EngineString("abc") == "abc");
    EXPECT_FALSE(EngineString("abc") == "abd");
    EXPECT_FALSE(EngineString("abc") == EngineString("ab"));
    EXPECT_STREQ(EngineString("MiXeD 1").toLower().c_str(), "mixed 1");
    EXPECT_STREQ(EngineString("MiXeD 1").toUpper().c_str(), "MIXED 1");
    const EngineString words("  LOG   hello world ");
    EXPECT_STREQ(words.word(0).c_str(), "LOG");
    EXPECT_STREQ(words.word(2).c_str(), "world");
    EXPECT_STREQ(words.word(3).c_str(), "");
    struct Case {
        const char* text;
        int value;
    } numbers[] = {{"123", 123},
                   {"-45", -45},
                   {"12ab", 12},
                   {"", 0},
                   {"-", 0},
                   {"99999999999", 2147483647},
                   {"-2147483648", -2147483647 - 1}};
    for (const Case& c : numbers) {
        EXPECT_EQ(EngineString(c.text).toInt(), c.value) << c.text;
    }
}
