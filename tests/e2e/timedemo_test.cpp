#include <gtest/gtest.h>

#include <regex>

#include "scenario.h"

namespace {

TEST(Timedemo, PrintsDrawAndUpdateStatisticsOverEveryPass) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, std::string(startGameScript) + "1.00 key down W\n",
                  {"--until", "2", "--timedemo", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const int passes = static_cast<int>(folder.dump("end.json")["pass"].number);
    // Waits for key releases move the clock too, so somewhat fewer than 120.
    EXPECT_GT(passes, 100);

    const std::string number = "[0-9]+\\.[0-9]+";
    for (const char* label : {"draw", "update"}) {
        SCOPED_TRACE(label);
        const std::regex line(std::string("(^|\\n)") + label + ": ([0-9]+) passes, mean " + number +
                              " ms, median " + number + " ms, p99 " + number + " ms, max " +
                              number + " ms, " + number + " fps\\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(result.out, match, line)) << result.out;
        EXPECT_EQ(std::stoi(match[2]), passes);
    }
    const std::regex wall("(^|\\n)wall: ([0-9]+) passes in " + number + " s, " + number +
                          " fps\\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(result.out, match, wall)) << result.out;
    EXPECT_EQ(std::stoi(match[2]), passes);
}

TEST(Timedemo, WithoutDrawingOnlyUpdatesAreMeasured) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, startGameScript, {"--until", "1", "--timedemo", "--no-draw"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("draw: not measured\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("update: "), std::string::npos) << result.out;
}

}  // namespace
