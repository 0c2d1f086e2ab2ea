#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "platform/win32/clock.h"
#include "platform/win32/message_box.h"

namespace {

TEST(Clock, TheCounterMeasuresSecondsAtItsFrequency) {
    const std::int64_t frequency = performanceFrequency();
    ASSERT_GT(frequency, 0);
    const std::int64_t before = performanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::int64_t after = performanceCounter();
    const double seconds = static_cast<double>(after - before) / static_cast<double>(frequency);
    EXPECT_GE(seconds, 0.029);  // the sleep lasts at least as long as asked
    EXPECT_LT(seconds, 30.0);   // and the units are seconds, not something far finer
}

TEST(Clock, TheCalendarIsTheSystemsInLocalTime) {
    const std::time_t system = std::time(nullptr);
    const std::time_t ours = calendarTime();
    EXPECT_LE(std::abs(static_cast<long>(ours - system)), 2);
    std::tm local{};
    ASSERT_TRUE(localCalendarTime(local));
    std::tm expected{};
    const std::time_t now = calendarTime();
    localtime_r(&now, &expected);
    EXPECT_EQ(local.tm_year, expected.tm_year);
    EXPECT_EQ(local.tm_yday, expected.tm_yday);
    EXPECT_EQ(local.tm_hour, expected.tm_hour);
}

TEST(MessageBox, WithoutADisplayTheTextGoesToStandardErrorAndItReturns) {
    ::testing::internal::CaptureStderr();
    showMessageBox("Window Creation Error\n3", "Error");
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "Error: Window Creation Error 3\n");
}

}  // namespace
