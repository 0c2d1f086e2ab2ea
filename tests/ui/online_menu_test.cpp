#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/input_codes.h"
#include "ui/menu.h"

namespace {

// Keys a test presses between two updates of the menu, counted as the
// platform counts presses.
struct Keys {
    std::map<int, std::uint32_t> presses;
    void tap(int key) { ++presses[key]; }
    MenuInputSource source() {
        return {[](int) { return false; }, [this](int key) { return presses[key]; },
                [](std::uint32_t, ControllerState*) { return ControllerNotConnected; }};
    }
};

// Beside the designed start, Left and Right reach the online items; the
// screens behind them ask for hosting, joining or giving up, once each.
TEST(OnlineMenu, LeftHostsRightJoinsAndEscapeGivesUp) {
    const struct {
        const char* name;
        std::vector<MenuInput> inputs;
        const char* screen;
        OnlineRequest request;
    } cases[] = {
        {"left then choose", {MenuInput::Left, MenuInput::Select}, "HostGame", OnlineRequest::Host},
        {"right then choose",
         {MenuInput::Right, MenuInput::Select},
         "JoinGame",
         OnlineRequest::None},
        {"host, then back",
         {MenuInput::Left, MenuInput::Select, MenuInput::Back},
         "Main",
         OnlineRequest::Cancel},
        {"left, then down is start again",
         {MenuInput::Left, MenuInput::Down, MenuInput::Select},
         "StartGame",
         OnlineRequest::None},
        {"right from options does nothing",
         {MenuInput::Down, MenuInput::Right, MenuInput::Select},
         "Options",
         OnlineRequest::None},
    };
    for (const auto& c : cases) {
        Keys keys;
        Menu menu(nullptr, keys.source());
        OnlineRequest last = OnlineRequest::None;
        for (MenuInput input : c.inputs) {
            menu.handleInput(input);
            if (const OnlineRequest asked = menu.takeOnlineRequest();
                asked != OnlineRequest::None) {
                last = asked;
            }
        }
        EXPECT_EQ(menuScreenName(menu.screen()), std::string(c.screen)) << c.name;
        EXPECT_EQ(last, c.request) << c.name;
        EXPECT_EQ(menu.takeOnlineRequest(), OnlineRequest::None) << c.name << ": asked once";
    }
}

TEST(OnlineMenu, TheJoinScreenTakesAnAddressAndPort) {
    Keys keys;
    Menu menu(nullptr, keys.source());
    menu.handleInput(MenuInput::Right);
    menu.handleInput(MenuInput::Select);
    for (int key : std::vector<int>{'H', 'O', 'S', 'T', key::Period, key::Numpad0 + 1,
                                    key::Semicolon, '2', '7', '9', '6', '1', key::Back, '0'}) {
        keys.tap(key);
        menu.handleInput(MenuInput::None);
    }
    EXPECT_EQ(menu.joinAddress(), "host.1:27960");
    menu.handleInput(MenuInput::Select);
    EXPECT_EQ(menu.takeOnlineRequest(), OnlineRequest::Join);
}

TEST(OnlineMenu, AnEmptyAddressJoinsNothing) {
    Keys keys;
    Menu menu(nullptr, keys.source());
    menu.handleInput(MenuInput::Right);
    menu.handleInput(MenuInput::Select);
    menu.handleInput(MenuInput::Select);
    EXPECT_EQ(menu.takeOnlineRequest(), OnlineRequest::None);
}

// On an online game's start screen this machine's captain readies only its
// own player, with either player's key; the other's readiness comes apart.
TEST(OnlineMenu, EachMachineReadiesItsOwnPlayer) {
    Keys keys;
    Menu menu(nullptr, keys.source());
    menu.playOnline(1);
    ASSERT_EQ(menu.screen(), MenuScreen::StartGame);
    menu.handleInput(MenuInput::None);
    keys.tap('U');
    menu.handleInput(MenuInput::None);
    EXPECT_FALSE(menu.player1Ready()) << "player 1 is the other machine's";
    EXPECT_TRUE(menu.player2Ready());
    EXPECT_TRUE(menu.isLocalCaptainReady());
    EXPECT_TRUE(menu.isRunning());
    menu.setRemoteCaptainReady();
    menu.handleInput(MenuInput::None);
    EXPECT_TRUE(menu.player1Ready());
    EXPECT_FALSE(menu.isRunning()) << "both ready: the game begins";
}

// An online game that ends on its start screen gives the menu back as it was:
// the start screen then readies both players again, one key each.
TEST(OnlineMenu, AGameThatEndsBeforeItBeganLeavesTheMenuAsItWas) {
    Keys keys;
    Menu menu(nullptr, keys.source());
    menu.playOnline(0);
    menu.handleInput(MenuInput::None);
    keys.tap(key::Numpad3);
    menu.handleInput(MenuInput::None);
    ASSERT_TRUE(menu.player1Ready()) << "online, either ready key readies this machine's player";
    menu.leaveOnline();
    EXPECT_EQ(menu.screen(), MenuScreen::Main);
    EXPECT_FALSE(menu.player1Ready());
    menu.handleInput(MenuInput::Select);
    menu.handleInput(MenuInput::None);
    keys.tap(key::Numpad3);
    menu.handleInput(MenuInput::None);
    EXPECT_FALSE(menu.player1Ready()) << "keypad 3 is player 2's again";
    EXPECT_TRUE(menu.player2Ready());
}

}  // namespace
