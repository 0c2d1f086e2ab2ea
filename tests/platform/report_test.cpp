#include "platform/files/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Printable, EscapesWhatIsNoPrintableCharacterAndKeepsTheRest) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "World/stage1.map: line 3", "World/stage1.map: line 3"},
        {"backslashes and quotes stay", "Textures\\sea.dds \"'<&>", "Textures\\sea.dds \"'<&>"},
        {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E"},
        {"control characters", std::string("a\tb\nc\rd\x1B[2J\x7F", 12) + '\0' + "e",
         "a\\x09b\\x0Ac\\x0Dd\\x1B[2J\\x7F\\x00e"},
        {"a C1 control", "x\xC2\x85y", "x\\xC2\\x85y"},
        {"bytes of no sequence", "\x80 \xFF \xFE", "\\x80 \\xFF \\xFE"},
        {"a sequence cut short, then a character", "\xE2\x82z", "\\xE2\\x82z"},
        {"a sequence cut off at the end", "ok\xF0\x9D\x84", "ok\\xF0\\x9D\\x84"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"not characters", "\xEF\xBF\xBE\xEF\xBF\xBF", "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF"},
        {"past the last code point", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"the last code points kept", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
         "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.name;
    }
}

TEST(ReportFault, EachPartOfTheLineIsPrintable) {
    testing::internal::CaptureStderr();
    reportFault("World/\x1B]0;title\x07.map", "line\nrejected", "field \"\xFF\"");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "World/\\x1B]0;title\\x07.map: line\\x0Arejected: field \"\\xFF\"\n");
}

TEST(ReportFault, KeptFaultsHoldTheLinesWhileTheyLive) {
    testing::internal::CaptureStderr();
    {
        KeptFaults outer;
        reportFault("a.map", "first");
        {
            KeptFaults inner;
            reportFault("b.map", "second", "why\x01");
            EXPECT_EQ(inner.take(), (std::vector<std::string>{"b.map: second: why\\x01"}));
            EXPECT_TRUE(inner.take().empty());
        }
        reportFault("c.map", "third");
        EXPECT_EQ(outer.take(), (std::vector<std::string>{"a.map: first", "c.map: third"}));
    }
    reportFault("d.map", "fourth");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "d.map: fourth\n");
}
