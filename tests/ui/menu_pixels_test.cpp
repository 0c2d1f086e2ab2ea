#include <gtest/gtest.h>

#include <set>

#include "ui/menu.h"
#include "ui/pixel_fixture.h"

namespace {

using pixels::rgbOf;

// Each picture its own colour, so a pixel tells which one was drawn there.
const std::vector<std::pair<std::string, std::uint32_t>> pictures = {
    {"main_menu_tit.dds", 0xFF202020}, {"start_game.dds", 0xFF400000},
    {"start_gameb.dds", 0xFFFF0000},   {"options.dds", 0xFF004000},
    {"optionsb.dds", 0xFF00FF00},      {"credits.dds", 0xFF000040},
    {"creditsb.dds", 0xFF0000FF},      {"quit.dds", 0xFF404000},
    {"quitb.dds", 0xFFFFFF00},         {"start_game_tit.dds", 0xFF606060},
    {"player1.dds", 0xFF400040},       {"player1ready.dds", 0xFFFF00FF},
    {"player2.dds", 0xFF004040},       {"player2ready.dds", 0xFF00FFFF},
};

std::uint32_t colourOf(const std::string& name) {
    for (const auto& [picture, colour] : pictures) {
        if (picture == name) {
            return colour;
        }
    }
    return 0;
}

class MenuPixels : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen = new pixels::Screen(800, 600);
        for (const auto& [name, colour] : pictures) {
            screen->texture(name, colour);
        }
    }
    static void TearDownTestSuite() { delete screen; }
    void SetUp() override { ASSERT_NE(screen->device(), nullptr); }

    pixels::Frame draw(Menu& menu) {
        screen->clear();
        menu.draw();
        return screen->read();
    }

    std::set<int> held;
    MenuInputSource input{[this](int key) { return held.count(key) > 0; },
                          [](std::uint32_t, ControllerState*) { return ControllerNotConnected; }};
    static pixels::Screen* screen;
};
pixels::Screen* MenuPixels::screen = nullptr;

struct Spot {
    int x;
    int y;
    const char* picture;
};

void expectPictures(const pixels::Frame& frame, std::initializer_list<Spot> spots) {
    for (const Spot& spot : spots) {
        EXPECT_TRUE(pixels::near(frame.at(spot.x, spot.y), rgbOf(colourOf(spot.picture))))
            << spot.picture << " expected at " << spot.x << ", " << spot.y << ", found "
            << frame.at(spot.x, spot.y);
    }
}

TEST_F(MenuPixels, MainMenuHighlightsTheSelectedItem) {
    Menu menu(screen->device(), input);
    expectPictures(draw(menu), {{300, 380, "main_menu_tit.dds"},
                                {400, 460, "start_gameb.dds"},
                                {400, 500, "options.dds"},
                                {400, 530, "credits.dds"},
                                {400, 560, "quit.dds"}});
    menu.handleInput(MenuInput::Down);
    menu.handleInput(MenuInput::Down);
    expectPictures(draw(menu), {{400, 460, "start_game.dds"},
                                {400, 500, "options.dds"},
                                {400, 530, "creditsb.dds"},
                                {400, 560, "quit.dds"}});
    menu.handleInput(MenuInput::Down);
    expectPictures(draw(menu), {{400, 530, "credits.dds"}, {400, 560, "quitb.dds"}});
    menu.release();
}

TEST_F(MenuPixels, StartScreenShowsWhoIsReady) {
    Menu menu(screen->device(), input);
    menu.handleInput(MenuInput::Select);
    expectPictures(
        draw(menu),
        {{400, 380, "start_game_tit.dds"}, {100, 450, "player1.dds"}, {700, 450, "player2.dds"}});
    held.insert('U');
    menu.handleInput(MenuInput::None);
    expectPictures(draw(menu), {{100, 450, "player1ready.dds"}, {700, 450, "player2.dds"}});
    menu.release();
}

TEST_F(MenuPixels, ControlsShowTheControllerPictureOnceSelected) {
    Menu menu(screen->device(), input);
    for (MenuInput code : {MenuInput::Down, MenuInput::Select, MenuInput::Select}) {
        menu.handleInput(code);
    }
    ASSERT_EQ(menu.screen(), MenuScreen::Controls);
    expectPictures(draw(menu), {{400, 100, "control_back.jpg"}});
    menu.handleInput(MenuInput::Select);
    expectPictures(draw(menu), {{400, 100, "xboxcontrol_back.jpg"}});
    menu.handleInput(MenuInput::Up);
    expectPictures(draw(menu), {{400, 100, "xboxcontrol_back.jpg"}});
    menu.release();
}

}  // namespace
