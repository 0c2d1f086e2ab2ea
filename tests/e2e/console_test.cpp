#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "scenario.h"

namespace {

// Opens the console, types a log command (its T keys would fire broadsides if
// the keyboard still reached the ships), runs it and closes the console.
constexpr const char* logTestScript =
    "1.00 key tap OEM_3\n"
    "1.20 key tap L\n"
    "1.30 key tap O\n"
    "1.40 key tap G\n"
    "1.50 key tap SPACE\n"
    "1.60 key tap T\n"
    "1.70 key tap E\n"
    "1.80 key tap S\n"
    "1.90 key tap T\n"
    "2.10 key tap RETURN\n"
    "2.50 key tap OEM_3\n";

TEST(Console, OpensTakesTheKeyboardWritesLogTestToTheLogAndCloses) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    const ProcessResult result =
        runScript(folder, std::string(startGameScript) + logTestScript,
                  {"--until", "3.0", "--no-draw", "--dump-at", "2.0:typed.json", "--dump-at",
                   "2.3:ran.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue typed = folder.dump("typed.json");
    EXPECT_TRUE(typed["console"]["visible"].boolean);
    EXPECT_EQ(typed["console"]["input"].text, "LOG TEST");
    EXPECT_EQ(typed["console"]["history"].size(), 0u);
    EXPECT_EQ(entitiesOfType(typed, 18).size(), 0u) << "T fired while the console was open";

    const JsonValue ran = folder.dump("ran.json");
    EXPECT_TRUE(ran["console"]["visible"].boolean);
    EXPECT_EQ(ran["console"]["input"].text, "");
    ASSERT_EQ(ran["console"]["history"].size(), 1u);
    EXPECT_EQ(ran["console"]["history"][0].text, "LOG TEST");

    const JsonValue end = folder.dump("end.json");
    EXPECT_FALSE(end["console"]["visible"].boolean);
    EXPECT_EQ(end["console"]["history"][0].text, "LOG TEST");

    const std::string log = folder.read("log.htm");
    EXPECT_NE(log.find("Console> TEST"), std::string::npos) << log;
}

}  // namespace

namespace {

// Another game holds the folder's log: the runner leaves it whole and writes
// its own beside it, saying where.
TEST(Console, AGameStartedBesideAnotherWritesItsLogBesideTheOther) {
    GameFolder folder;
    folder.write("World/stage1.map", openSeaStage);
    folder.write("log.htm", "the other game's log\n");
    const int other = ::open((folder / "log.htm").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    const ProcessResult result = runScript(folder, std::string(startGameScript) + logTestScript,
                                           {"--until", "3.0", "--no-draw"});
    ::close(other);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("log.htm: another game is writing this log: this game's log is "),
              std::string::npos)
        << result.err;
    EXPECT_EQ(folder.read("log.htm"), "the other game's log\n");
    EXPECT_NE(folder.read("log-2.htm").find("Console> TEST"), std::string::npos);
}

}  // namespace
