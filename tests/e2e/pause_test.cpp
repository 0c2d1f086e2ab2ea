#include <gtest/gtest.h>

#include <filesystem>

#include "scenario.h"

namespace {

// Both ships under way on the first stage, its guards at work, and player
// 1's broadside fired: it takes half a second to load again.
constexpr const char* underWay =
    "1.00 key down W\n"
    "1.00 key down UP\n"
    "1.00 key down A\n"
    "1.30 key tap T\n";

// What the world holds: its ships and everything else, as a dump writes them.
std::string worldPart(const GameFolder& folder, const std::string& dump) {
    const std::string text = folder.read(dump);
    const std::size_t from = text.find("\"players\"");
    const std::size_t to = text.find("\"window\"");
    EXPECT_NE(from, std::string::npos) << text;
    EXPECT_NE(to, std::string::npos) << text;
    return text.substr(from, to - from);
}

// Paused for 30 s at 1.5 s and going on: the world is where it was
// throughout, and after it goes on it is, frame for frame, the world of a
// game that was never paused: no frame was handed the pause's time, and the
// broadside fired just before it is still loading just after it.
TEST(Pause, ThirtySecondsPausedFindTheWorldWhereItWas) {
    GameFolder plain;
    GameFolder paused;
    for (const GameFolder* folder : {&plain, &paused}) {
        folder->write("World/stage1.map", "");
        std::filesystem::copy_file(std::filesystem::path(KEELAR_GAME_PATH) / "World/stage1.map",
                                   *folder / "World/stage1.map",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string step = std::to_string(1.0 / 60.0);
    const ProcessResult reference =
        runScript(plain, std::string(startGameScript) + underWay + "1.55 key tap T\n",
                  {"--until", "1.6", "--no-draw", "--dump-at", "1.5:went-on.json", "--dump-at",
                   "1.52:frame-after.json", "--dump", "end.json"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const ProcessResult result = runScript(
        paused,
        std::string(startGameScript) + underWay +
            "1.50 key tap P\n31.50 key tap P\n31.55 key tap T\n",
        {"--until", "31.6", "--no-draw", "--dump-at", "1.45:before.json", "--dump-at",
         "1.6:paused.json", "--dump-at", "31.4:still.json", "--dump-at", "31.5:went-on.json",
         "--dump-at", "31.52:frame-after.json", "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    EXPECT_TRUE(paused.dump("paused.json")["paused"].boolean);
    EXPECT_TRUE(paused.dump("still.json")["paused"].boolean);
    EXPECT_FALSE(paused.dump("went-on.json")["paused"].boolean);
    // Compared whole, and named alone on a failure: the dumps are long.
    EXPECT_TRUE(worldPart(paused, "still.json") == worldPart(paused, "paused.json"))
        << "something moved in 30 s";
    EXPECT_FALSE(worldPart(paused, "before.json") == worldPart(paused, "paused.json"))
        << "the ships were not under way up to the pause";
    for (const char* dump : {"went-on.json", "frame-after.json", "end.json"}) {
        EXPECT_TRUE(worldPart(paused, dump) == worldPart(plain, dump)) << dump;
    }
}

}  // namespace
