#include "ui/menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "formats/input_codes.h"
#include "ui/key_table.h"

namespace {

using In = MenuInput;

// Keys and controllers the menu reads, as frames see them: a key is held
// between down() and up(), and tap() is a press and release that fell between
// two updates. Every look at a key is counted, so a test sees that an update
// returns at once rather than waiting.
struct FakeInput {
    std::set<int> held;
    std::map<int, std::uint32_t> presses;
    int keyLooks = 0;
    std::map<std::uint32_t, ControllerState> pads;

    void down(int key) {
        if (held.insert(key).second) {
            ++presses[key];
        }
    }
    void up(int key) { held.erase(key); }
    void tap(int key) { ++presses[key]; }

    MenuInputSource source() {
        return {[this](int key) {
                    // A menu that loops on a held key sees it let go at last,
                    // and the count of looks tells on it.
                    return ++keyLooks < 1000 && held.count(key) != 0;
                },
                [this](int key) { return presses[key]; },
                [this](std::uint32_t index, ControllerState* state) {
                    auto it = pads.find(index);
                    if (it == pads.end()) {
                        return ControllerNotConnected;
                    }
                    *state = it->second;
                    return ControllerOk;
                }};
    }
};

struct TransitionCase {
    const char* name;
    std::vector<In> inputs;
    MenuScreen screen;
    int selected;
};

void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuTransitions : public testing::TestWithParam<TransitionCase> {};

TEST_P(MenuTransitions, InputsLeadToScreenAndSelection) {
    FakeInput input;
    Menu menu(nullptr, input.source());
    for (In code : GetParam().inputs) {
        menu.handleInput(code);
    }
    EXPECT_EQ(menuScreenName(menu.screen()), std::string(menuScreenName(GetParam().screen)));
    EXPECT_EQ(menu.selected(), GetParam().selected);
    EXPECT_TRUE(menu.isRunning());
}

const In U = In::Up, D = In::Down, S = In::Select, B = In::Back;
INSTANTIATE_TEST_SUITE_P(
    Table, MenuTransitions,
    testing::Values(
        TransitionCase{"UpFromFirstWrapsToQuit", {U}, MenuScreen::Main, 3},
        TransitionCase{"DownFromLastWrapsToFirst", {U, D}, MenuScreen::Main, 0},
        TransitionCase{"BackOnMainDoesNothing", {D, B}, MenuScreen::Main, 1},
        TransitionCase{"NoneDoesNothing", {D, In::None}, MenuScreen::Main, 1},
        TransitionCase{"StartGame", {S}, MenuScreen::StartGame, 0},
        TransitionCase{"StartGameIgnoresMoves", {S, D, U, S}, MenuScreen::StartGame, 0},
        TransitionCase{"StartGameBack", {S, B}, MenuScreen::Main, 0},
        TransitionCase{"Options", {D, S}, MenuScreen::Options, 0},
        TransitionCase{"OptionsWrapsOverFive", {D, S, U}, MenuScreen::Options, 4},
        TransitionCase{"OptionsLastWrapsToFirst", {D, S, U, D}, MenuScreen::Options, 0},
        TransitionCase{"OptionsBackKeepsIndex", {D, S, D, D, B}, MenuScreen::Main, 2},
        TransitionCase{"Credits", {D, D, S}, MenuScreen::Credits, 0},
        TransitionCase{"CreditsBack", {D, D, S, D, B}, MenuScreen::Main, 0},
        TransitionCase{"QuitConfirm", {U, S}, MenuScreen::QuitConfirm, 0},
        TransitionCase{"QuitConfirmIgnoresBack", {U, S, D, B}, MenuScreen::QuitConfirm, 1},
        TransitionCase{"QuitConfirmWrapsOverTwo", {U, S, D, D}, MenuScreen::QuitConfirm, 0},
        TransitionCase{"QuitNoReturnsToMain", {U, S, S}, MenuScreen::Main, 0},
        TransitionCase{"Controls", {D, S, S}, MenuScreen::Controls, 0},
        TransitionCase{"ControlsSelectShowsController", {D, S, S, S, U}, MenuScreen::Controls, 1},
        TransitionCase{"ControlsBack", {D, S, S, S, B}, MenuScreen::Options, 0},
        TransitionCase{"Resolution", {D, S, D, S, U}, MenuScreen::Resolution, 3},
        TransitionCase{"ResolutionSelect", {D, S, D, S, D, S}, MenuScreen::Options, 0},
        TransitionCase{"ResolutionBack", {D, S, D, S, D, B}, MenuScreen::Options, 0},
        TransitionCase{"VideoMode", {D, S, D, D, S, U}, MenuScreen::VideoMode, 1},
        TransitionCase{"VideoModeSelect", {D, S, D, D, S, S}, MenuScreen::Options, 0},
        TransitionCase{"VideoModeBack", {D, S, D, D, S, D, B}, MenuScreen::Options, 0},
        TransitionCase{"Sound", {D, S, U, U, S}, MenuScreen::Sound, 0},
        TransitionCase{"SoundWrapsOverTwo", {D, S, U, U, S, U}, MenuScreen::Sound, 1},
        TransitionCase{"SoundBackHighlightsSound", {D, S, U, U, S, B}, MenuScreen::Options, 3},
        TransitionCase{"Keys", {D, S, U, S}, MenuScreen::Keys, 0},
        TransitionCase{"KeysBackHighlightsKeys", {D, S, U, S, B}, MenuScreen::Options, 4},
        TransitionCase{"OptionsBackFromKeysHighlightsQuit", {D, S, U, B}, MenuScreen::Main, 3}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

TEST(Menu, QuitYesEndsTheMenuWithQuit) {
    FakeInput input;
    Menu menu(nullptr, input.source());
    for (In code : {U, S, D, S}) {
        menu.handleInput(code);
    }
    EXPECT_FALSE(menu.isRunning());
    EXPECT_TRUE(menu.wantsQuit());
    EXPECT_FALSE(menu.settingsChanged());
}

struct DisplayModeCase {
    std::vector<In> inputs;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t fullscreen;
    bool changed;
};

void PrintTo(const DisplayModeCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.fullscreen ? " full screen" : " windowed");
}

class MenuDisplayMode : public testing::TestWithParam<DisplayModeCase> {};

TEST_P(MenuDisplayMode, ChoicesGiveTheMode) {
    FakeInput input;
    Menu menu(nullptr, input.source());
    // To the options screen first.
    menu.handleInput(D);
    menu.handleInput(S);
    for (In code : GetParam().inputs) {
        menu.handleInput(code);
    }
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint8_t fullscreen = 7;
    menu.getDisplayMode(width, height, fullscreen);
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(fullscreen, GetParam().fullscreen);
    EXPECT_EQ(menu.settingsChanged(), GetParam().changed);
}

// Resolution is options item 1, video mode item 2.
const std::vector<In> toResolution = {D, S};
const std::vector<In> toVideoMode = {D, D, S};
std::vector<In> then(std::vector<In> a, const std::vector<In>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    EveryChoice, MenuDisplayMode,
    testing::Values(DisplayModeCase{{}, 800, 600, 1, false},
                    DisplayModeCase{then(toResolution, {S}), 800, 600, 1, true},
                    DisplayModeCase{then(toResolution, {D, S}), 1024, 768, 1, true},
                    DisplayModeCase{then(toResolution, {D, D, S}), 1280, 960, 1, true},
                    DisplayModeCase{then(toResolution, {U, S, B}), 1280, 1024, 1, true},
                    DisplayModeCase{then(toResolution, {D, B}), 800, 600, 1, false},
                    DisplayModeCase{then(toVideoMode, {S}), 800, 600, 1, true},
                    DisplayModeCase{then(toVideoMode, {D, S}), 800, 600, 0, true},
                    DisplayModeCase{then(then(toVideoMode, {D, S}), then(toResolution, {D, S})),
                                    1024, 768, 0, true}));

// A screen with room for a window of 1280x1000 at most: 1280x1024 is offered
// in full screen only, and a window chosen that large, or saved so, becomes
// 1280x960.
TEST(MenuWindowSizes, ASizeTheScreenHasNoRoomForIsOfferedInFullScreenOnly) {
    FakeInput input;
    Menu menu(nullptr, input.source());
    menu.setUsableScreen(1280, 1000);
    const auto inputs = [&menu](const std::vector<In>& codes) {
        for (In code : codes) {
            menu.handleInput(code);
        }
    };
    const auto mode = [](const Menu& m) {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::uint8_t fullscreen = 7;
        m.getDisplayMode(width, height, fullscreen);
        return std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full" : "");
    };
    inputs({D, S});
    inputs(then(toVideoMode, {D, S}));
    inputs(toResolution);
    inputs({U});
    EXPECT_EQ(menu.selected(), 2) << "Up from the first wraps past 1280x1024";
    inputs({D});
    EXPECT_EQ(menu.selected(), 0);
    inputs({B});
    inputs(then(toVideoMode, {U, S}));
    inputs(then(toResolution, {U}));
    EXPECT_EQ(menu.selected(), 3) << "full screen offers every size";
    inputs({S});
    EXPECT_EQ(mode(menu), "1280x1024 full");
    inputs(then(toVideoMode, {D, S}));
    EXPECT_EQ(mode(menu), "1280x960");

    Menu saved(nullptr, input.source());
    Settings settings;
    settings.display = DisplayChoice{3, false};
    saved.useSettings(settings, nullptr);
    saved.setUsableScreen(1280, 1000);
    EXPECT_EQ(mode(saved), "1280x960");
}

class MenuUpdate : public testing::Test {
  protected:
    FakeInput input;
    Menu menu{nullptr, input.source()};

    // One frame's update, which must not stay to wait for anything.
    void update() {
        input.keyLooks = 0;
        menu.update();
        EXPECT_LT(input.keyLooks, 10) << "the update waited for a release";
    }
    // Down for one frame, then up.
    void press(int key) {
        input.down(key);
        update();
        input.up(key);
    }
    void connectPad(std::uint32_t index, std::uint16_t buttons, std::int16_t stickY = 0) {
        ControllerState state;
        state.gamepad.buttons = buttons;
        state.gamepad.thumbLY = stickY;
        input.pads[index] = state;
    }
};

TEST_F(MenuUpdate, HoldingAKeyMovesOneItemWhileTheFramesGoOn) {
    input.down(key::Down);
    for (int frame = 0; frame < 600; ++frame) {
        update();
    }
    EXPECT_EQ(menu.selected(), 1);
    input.up(key::Down);
    update();
    EXPECT_EQ(menu.selected(), 1) << "the release is no second press";
    press(key::Down);
    EXPECT_EQ(menu.selected(), 2);
}

TEST_F(MenuUpdate, APressAndReleaseBetweenTwoFramesCountsOnce) {
    update();
    input.tap(key::Down);
    update();
    EXPECT_EQ(menu.selected(), 1);
    update();
    update();
    EXPECT_EQ(menu.selected(), 1);
    input.tap(key::Return);
    update();
    EXPECT_EQ(menu.screen(), MenuScreen::Options);
}

TEST_F(MenuUpdate, AKeyLetGoAndPressedAgainWithinAFrameCountsAgain) {
    input.down(key::Down);
    update();
    input.tap(key::Down);  // up and down again between the frames: still held
    update();
    EXPECT_EQ(menu.selected(), 2);
}

TEST_F(MenuUpdate, KeysMapToCodesFirstMatchWinning) {
    input.down(key::Return);
    input.down(key::Escape);
    update();  // Select wins over Back
    EXPECT_EQ(menu.screen(), MenuScreen::StartGame);
    update();
    EXPECT_EQ(menu.screen(), MenuScreen::StartGame) << "Return is still held";
    input.up(key::Return);
    update();  // the Escape is still held
    EXPECT_EQ(menu.screen(), MenuScreen::Main);
    input.up(key::Escape);
    input.down(key::Up);
    input.down(key::Down);
    update();
    EXPECT_EQ(menu.selected(), 3);
}

TEST_F(MenuUpdate, KeyboardHidesTheController) {
    connectPad(0, gamepad::A);
    press(key::Down);
    EXPECT_EQ(menu.screen(), MenuScreen::Main);
    EXPECT_EQ(menu.selected(), 1);
}

struct StickCase {
    std::int16_t stickY;
    int selected;
};

void PrintTo(const StickCase& c, std::ostream* out) {
    *out << "stick y " << c.stickY;
}

class MenuStick : public MenuUpdate, public testing::WithParamInterface<StickCase> {};

TEST_P(MenuStick, MustPassOneStep) {
    connectPad(0, 0, GetParam().stickY);
    update();
    update();
    EXPECT_EQ(menu.selected(), GetParam().selected) << "one step for as long as it is held";
}

INSTANTIATE_TEST_SUITE_P(Thresholds, MenuStick,
                         testing::Values(StickCase{6521, 0}, StickCase{6522, 3},
                                         StickCase{-6521, 0}, StickCase{-6522, 1},
                                         StickCase{32767, 3}, StickCase{-32768, 1}));

TEST_F(MenuUpdate, ControllerButtonsSelectAndGoBack) {
    connectPad(0, gamepad::A | gamepad::B);
    update();  // A wins over B
    EXPECT_EQ(menu.screen(), MenuScreen::StartGame);
    connectPad(0, gamepad::B);
    update();
    EXPECT_EQ(menu.screen(), MenuScreen::Main);
}

TEST_F(MenuUpdate, ControllerWaitEndsWhenTheButtonIsUpOrThePadGoes) {
    connectPad(0, gamepad::A);
    update();
    ASSERT_EQ(menu.screen(), MenuScreen::StartGame);
    connectPad(1, gamepad::A);
    update();
    EXPECT_FALSE(menu.player2Ready()) << "nothing happens while A is held";
    connectPad(0, 0);
    update();
    EXPECT_TRUE(menu.player2Ready());

    connectPad(0, gamepad::B);
    update();
    ASSERT_EQ(menu.screen(), MenuScreen::Main);
    input.pads.erase(0);
    input.down(key::Down);
    update();
    EXPECT_EQ(menu.selected(), 1) << "a pad gone ends the wait";
}

TEST_F(MenuUpdate, NoControllerLeavesTheKeyboardInCharge) {
    update();
    EXPECT_EQ(menu.screen(), MenuScreen::Main);
    EXPECT_EQ(menu.selected(), 0);
    press(key::Return);
    EXPECT_EQ(menu.screen(), MenuScreen::StartGame);
}

TEST_F(MenuUpdate, ReadyFlagsStaySetUntilBothAreReady) {
    press(key::Return);
    ASSERT_EQ(menu.screen(), MenuScreen::StartGame);

    press('U');
    EXPECT_TRUE(menu.player1Ready());
    EXPECT_FALSE(menu.player2Ready());
    EXPECT_TRUE(menu.isRunning());

    press(key::Escape);
    update();
    press(key::Return);
    ASSERT_EQ(menu.screen(), MenuScreen::StartGame);
    update();
    EXPECT_TRUE(menu.player1Ready()) << "leaving the screen keeps the flag";
    EXPECT_TRUE(menu.isRunning());

    input.tap(key::Numpad3);
    update();
    EXPECT_TRUE(menu.player2Ready()) << "a press between two frames gets ready too";
    EXPECT_FALSE(menu.isRunning());
    EXPECT_FALSE(menu.wantsQuit());
}

TEST_F(MenuUpdate, BothReadyOnOneFrameEndsTheMenu) {
    press(key::Return);
    update();
    input.down('U');
    input.down(key::Numpad3);
    update();
    EXPECT_FALSE(menu.isRunning());
}

TEST_F(MenuUpdate, ControllersMakePlayersReady) {
    press(key::Return);
    update();
    connectPad(1, gamepad::A);
    update();
    EXPECT_FALSE(menu.player1Ready());
    EXPECT_TRUE(menu.player2Ready());
    connectPad(0, gamepad::A);
    update();
    EXPECT_TRUE(menu.player1Ready());
    EXPECT_FALSE(menu.isRunning());
}

TEST_F(MenuUpdate, ReadyKeysPressedOutsideTheStartScreenDoNothing) {
    input.tap('U');
    input.tap(key::Numpad3);
    connectPad(1, gamepad::A);
    update();
    EXPECT_FALSE(menu.player1Ready());
    EXPECT_FALSE(menu.player2Ready());
    EXPECT_TRUE(menu.isRunning());
    input.pads.erase(1);
    press(key::Return);
    update();
    press(key::Escape);
    update();
    input.tap('U');
    update();
    press(key::Return);
    update();
    EXPECT_FALSE(menu.player1Ready()) << "U was pressed on the main screen";
}

// The menu's own settings screens, through its updates as a player uses them.
class MenuSettings : public MenuUpdate {
  protected:
    void SetUp() override {
        menu.useSettings(Settings{}, [this](const Settings& s) {
            heard = s;
            ++changes;
        });
    }
    // From the main menu to the Options item counted from the last one.
    void toOptionsItemFromTheEnd(int fromEnd) {
        press(key::Down);
        press(key::Return);
        for (int i = 0; i < fromEnd; ++i) {
            press(key::Up);
        }
        press(key::Return);
    }
    void toKeysCell(int cell) {
        toOptionsItemFromTheEnd(1);
        ASSERT_EQ(menu.screen(), MenuScreen::Keys);
        if (cell % 2 == 1) {
            press(key::Right);
        }
        for (int row = 0; row < cell / 2; ++row) {
            press(key::Down);
        }
        ASSERT_EQ(menu.selected(), cell);
    }

    Settings heard;
    int changes = 0;
};

TEST_F(MenuSettings, VolumesStepFromSilentToFullAndAreHeardAtOnce) {
    toOptionsItemFromTheEnd(2);
    ASSERT_EQ(menu.screen(), MenuScreen::Sound);
    press(key::Right);
    EXPECT_EQ(changes, 0) << "already full";
    for (int i = 0; i < 12; ++i) {
        press(key::Left);
    }
    EXPECT_EQ(heard.musicVolume, 0);
    EXPECT_EQ(changes, 10) << "one change a step, none below silent";
    press(key::Down);
    press(key::Left);
    EXPECT_EQ(heard.effectsVolume, 9);
    EXPECT_EQ(heard.musicVolume, 0);
    EXPECT_EQ(menu.settings(), heard);
}

struct KeyChoice {
    const char* name;
    int cell;
    int key;  // pressed when the cell waits
    int thrust1;
    int turnLeft1;
    int pause;
    bool kept;          // the listener heard of it
    const char* words;  // the hint holds them; empty for no hint
};

void PrintTo(const KeyChoice& c, std::ostream* out) {
    *out << c.name;
}

class MenuKeyChoices : public MenuSettings, public testing::WithParamInterface<KeyChoice> {};

TEST_P(MenuKeyChoices, FollowTheRules) {
    const KeyChoice& c = GetParam();
    toKeysCell(c.cell);
    press(key::Return);
    ASSERT_TRUE(menu.isWaitingForKey());
    EXPECT_NE(menu.hint().find("PRESS THE KEY FOR"), std::string::npos) << menu.hint();
    update();
    EXPECT_TRUE(menu.isWaitingForKey()) << "Return, still down from choosing, is no key";
    input.tap(c.key);
    update();
    EXPECT_FALSE(menu.isWaitingForKey());
    const KeyBindings& keys = menu.settings().keys;
    EXPECT_EQ(keys.key(1, ShipAction::Thrust), c.thrust1);
    EXPECT_EQ(keys.key(1, ShipAction::TurnLeft), c.turnLeft1);
    EXPECT_EQ(keys.pauseKey(), c.pause);
    EXPECT_EQ(keys.key(2, ShipAction::Thrust), key::Up);
    EXPECT_EQ(changes, c.kept ? 1 : 0);
    if (*c.words == '\0') {
        EXPECT_EQ(menu.hint(), "");
    } else {
        EXPECT_NE(menu.hint().find(c.words), std::string::npos) << menu.hint();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeyChoices,
    testing::Values(
        KeyChoice{"AFreeKey", 0, 'I', 'I', 'A', 'P', true, ""},
        KeyChoice{"TheOtherPlayersKeyIsRefused", 0, key::Up, 'W', 'A', 'P', false,
                  "UP ARROW IS PLAYER 2'S THRUST"},
        KeyChoice{"ThePauseKeyIsRefused", 0, 'P', 'W', 'A', 'P', false, "P PAUSES THE GAME"},
        KeyChoice{"TheConsoleKeyKeepsItsUse", 0, key::Oem3, 'W', 'A', 'P', false,
                  "KEEPS ITS OWN USE"},
        KeyChoice{"EscapeCancels", 0, key::Escape, 'W', 'A', 'P', false, ""},
        KeyChoice{"TheSamePlayersKeySwaps", 0, 'A', 'A', 'W', 'P', true, "TURN LEFT TAKES"},
        KeyChoice{"ThePauseKeyMoves", keyCell::pause, 'K', 'W', 'A', 'K', true, ""},
        KeyChoice{"ThePauseKeyCannotTakeAShipsKey", keyCell::pause, 'W', 'W', 'A', 'P', false,
                  "W IS PLAYER 1'S THRUST"}),
    [](const testing::TestParamInfo<KeyChoice>& info) { return info.param.name; });

TEST_F(MenuSettings, TheLaptopKeysAndTheStandardOnesAreOneChoiceAway) {
    toKeysCell(0);
    press(key::Up);
    press(key::Up);
    ASSERT_EQ(menu.selected(), keyCell::laptop);
    press(key::Return);
    EXPECT_EQ(heard.keys, KeyBindings::laptop());
    EXPECT_FALSE(menu.isWaitingForKey());
    press(key::Down);
    press(key::Return);
    EXPECT_EQ(heard.keys, KeyBindings::standard());
    EXPECT_EQ(changes, 2);
}

TEST_F(MenuSettings, TheStartScreensReadyKeysAreThePlayersSpecialWeaponKeys) {
    Settings laptop;
    laptop.keys = KeyBindings::laptop();
    menu.useSettings(laptop, {});
    press(key::Return);
    update();
    input.tap(key::Numpad3);
    update();
    EXPECT_FALSE(menu.player2Ready()) << "the keypad no longer gets player 2 ready";
    input.tap('L');
    update();
    EXPECT_TRUE(menu.player2Ready());
}

}  // namespace
