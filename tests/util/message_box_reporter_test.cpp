#include "util/message_box_reporter.h"

#include <gtest/gtest.h>

// Without a display the box prints to stderr and returns, so show() can run here.
TEST(MessageBoxReporter, ShowEmptiesCaptionAndText) {
    MessageBoxReporter reporter;
    reporter.caption() << "Error";
    reporter << "Window Creation Error\n" << 1400;
    EXPECT_STREQ(reporter.captionText().c_str(), "Error");
    EXPECT_STREQ(reporter.text().c_str(), "Window Creation Error\n1400");

    testing::internal::CaptureStderr();
    reporter.show();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Error"), std::string::npos);
    EXPECT_NE(shown.find("Window Creation Error"), std::string::npos);
    EXPECT_STREQ(reporter.captionText().c_str(), "");
    EXPECT_STREQ(reporter.text().c_str(), "");
}
