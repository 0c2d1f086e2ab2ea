#include <string>

#include "app/key_input.h"
#include "formats/input_codes.h"
#include "game/local_controls.h"
#include "world_fixture.h"

namespace {

class PassCommandTest : public WorldFixture {};

// Every binding, and the two keys the whole keyboard shares, reach the
// command of the player they belong to, and nothing else does.
TEST_F(PassCommandTest, EachLocalKeyGivesItsPlayersBit) {
    const struct {
        const char* key;
        int player;
        ControlKey bit;
    } cases[] = {
        {"W", 0, ThrustKey},
        {"A", 0, TurnLeftKey},
        {"D", 0, TurnRightKey},
        {"T", 0, StarboardKey},
        {"Y", 0, PortKey},
        {"U", 0, SpecialKey},
        {"G", 0, BoostKey},
        {"UP", 1, ThrustKey},
        {"LEFT", 1, TurnLeftKey},
        {"RIGHT", 1, TurnRightKey},
        {"NUMPAD1", 1, StarboardKey},
        {"NUMPAD2", 1, PortKey},
        {"NUMPAD3", 1, SpecialKey},
        {"NUMPAD0", 1, BoostKey},
        {"ESCAPE", 0, QuitKey},
        {"OEM_3", 0, ConsoleKey},
    };
    for (const auto& c : cases) {
        useScript(std::string("0 key down ") + c.key + "\n");
        pass();
        PassCommand expected;
        expected.players[static_cast<std::size_t>(c.player)].keys = c.bit;
        KeyPresses presses(keyPressCount);
        EXPECT_EQ(readLocalCommand(KeyBindings::standard(), presses), expected) << c.key;
        leaveScriptedMode();
    }
}

TEST_F(PassCommandTest, KeysFollowTheBindings) {
    KeyBindings keys = KeyBindings::standard();
    keys.setKey(1, ShipAction::Thrust, 'I');
    keys.setKey(2, ShipAction::Special, 'J');
    KeyPresses presses(keyPressCount);
    const struct {
        const char* script;
        std::uint16_t player1;
        std::uint16_t player2;
    } cases[] = {
        {"0 key down I\n0 key down J\n", ThrustKey, SpecialKey},
        {"0 key down W\n0 key down NUMPAD3\n", 0, 0},
    };
    for (const auto& c : cases) {
        useScript(c.script);
        pass();
        const PassCommand command = readLocalCommand(keys, presses);
        EXPECT_EQ(command.players[0].keys, c.player1) << c.script;
        EXPECT_EQ(command.players[1].keys, c.player2) << c.script;
        leaveScriptedMode();
    }
}

TEST_F(PassCommandTest, AConnectedPadGivesWhatTheWorldReadsOfIt) {
    useScript("0 pad 1 connect\n0 pad 1 button X down\n0 pad 1 lt 200\n0 pad 1 lx -20000\n");
    pass();
    KeyPresses presses(keyPressCount);
    const PassCommand command = readLocalCommand(KeyBindings::standard(), presses);
    EXPECT_FALSE(command.players[0].padConnected);
    const PlayerCommand& pad = command.players[1];
    EXPECT_TRUE(pad.padConnected);
    EXPECT_EQ(pad.padButtons, gamepad::X);
    EXPECT_EQ(pad.padLeftTrigger, 200);
    EXPECT_EQ(pad.padStickX, -20000);
}

// The world reads its players from the command alone: keys held on this
// machine do nothing to a pass given another command.
TEST_F(PassCommandTest, TheCommandAloneSteersTheWorld) {
    useScript("0 key down W\n0 key down ESCAPE\n");
    start(playersOnly());
    pass();
    PassInput input{1.0f / 60.0f, 16'666'667, {}};
    input.command.players[1].keys = ThrustKey;
    world->update(input);
    EXPECT_FALSE(world->isQuitRequested()) << "Escape is held, but not in the command";
    EXPECT_EQ(p1().getVelocity(), Vector3::ZERO) << "W is held, but not in the command";
    EXPECT_LT(p2().getVelocity().z, 0.0f) << "player 2 thrusts ahead";

    input.command = {};
    input.command.players[1].keys = QuitKey;
    world->update(input);
    EXPECT_TRUE(world->isQuitRequested()) << "either player's Escape quits";
}

}  // namespace
