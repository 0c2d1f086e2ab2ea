#include <gtest/gtest.h>

#include <filesystem>

#include "scenario.h"

namespace {

// Options > Keys > the laptop keys, back to the start screen, and both
// players ready with their special-weapon keys: U, and L for player 2.
constexpr const char* chooseLaptopKeysAndStart =
    "0.10 key tap DOWN\n"
    "0.20 key tap RETURN\n"
    "0.30 key tap UP\n"
    "0.40 key tap RETURN\n"
    "0.50 key tap UP\n"
    "0.60 key tap UP\n"
    "0.70 key tap RETURN\n"
    "0.80 key tap ESCAPE\n"
    "0.90 key tap ESCAPE\n"
    "1.00 key tap DOWN\n"
    "1.10 key tap RETURN\n"
    "1.30 key down U\n"
    "1.30 key down L\n"
    "1.40 key up U\n"
    "1.40 key up L\n";

// Both sail and fire from the letters and arrows alone.
constexpr const char* playOnALaptop =
    "1.50 key down W\n"
    "1.50 key down UP\n"
    "2.00 key tap NUMPAD1\n"
    "2.30 key tap T\n"
    "2.30 key tap J\n"
    "2.60 key down M\n"
    "2.80 key up M\n"
    "2.90 key down LEFT\n"
    "2.90 key down D\n";

std::size_t shotsOf(const JsonValue& dump, std::size_t player) {
    const double shooter = dump["players"][player]["id"].number;
    std::size_t shots = 0;
    for (const JsonValue* bullet : entitiesOfType(dump, 18)) {
        shots += (*bullet)["linkedId"].number == shooter ? 1 : 0;
    }
    return shots;
}

TEST(LaptopKeys, BothPlayersPlayTheFirstStageWithoutTheKeypad) {
    GameFolder folder;
    folder.write("World/stage1.map", "");
    std::filesystem::copy_file(std::filesystem::path(KEELAR_GAME_PATH) / "World/stage1.map",
                               folder / "World/stage1.map",
                               std::filesystem::copy_options::overwrite_existing);
    const ProcessResult result =
        runScript(folder, std::string(chooseLaptopKeysAndStart) + playOnALaptop,
                  {"--until", "3.3", "--no-draw", "--dump-at", "1.45:start.json", "--dump-at",
                   "2.2:keypad.json", "--dump-at", "2.4:fired.json", "--dump-at", "2.7:boost.json",
                   "--dump", "end.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const JsonValue start = folder.dump("start.json");
    ASSERT_EQ(start["mode"].text, "game") << "both got ready with U and L";
    EXPECT_EQ(start["settings"]["keys"]["player2"]["starboard"].text, "J");
    EXPECT_EQ(shotsOf(folder.dump("keypad.json"), 1), 0u) << "the keypad fires no more";

    const JsonValue fired = folder.dump("fired.json");
    EXPECT_GT(shotsOf(fired, 0), 0u) << "player 1's T";
    EXPECT_GT(shotsOf(fired, 1), 0u) << "player 2's J";
    EXPECT_TRUE(folder.dump("boost.json")["players"][1]["ramming"].boolean) << "player 2's M";

    const JsonValue end = folder.dump("end.json");
    for (std::size_t player = 0; player < 2; ++player) {
        SCOPED_TRACE("player " + std::to_string(player + 1));
        EXPECT_LT(vec3(end["players"][player]["position"]).z,
                  vec3(start["players"][player]["position"]).z - 10.0)
            << "sailed ahead";
    }
    EXPECT_GT(end["players"][1]["rudder"].number, 0.0) << "the Left arrow";
    EXPECT_LT(end["players"][0]["rudder"].number, 0.0) << "D";
}

}  // namespace
