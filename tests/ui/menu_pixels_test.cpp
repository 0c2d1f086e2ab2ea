#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "formats/asset_catalogue.h"
#include "ui/menu.h"
#include "ui/pixel_fixture.h"

namespace {

using pixels::rgbOf;

// Every picture the menu loads, each its own colour (any two at least 60 apart
// on some channel, none black), so a pixel tells which one was drawn there.
std::uint32_t colourOf(const std::string& name) {
    constexpr std::uint32_t levels[4] = {40, 100, 160, 220};
    for (std::size_t i = 0; i < assets::menuTextures.size(); ++i) {
        if (assets::menuTextures[i] == name) {
            return 0xFF000000u | levels[i % 4] << 16 | levels[i / 4 % 4] << 8 | levels[i / 16 % 4];
        }
    }
    return 0;
}

class MenuPixels : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen = new pixels::Screen(800, 600);
        for (const char* name : assets::menuTextures) {
            screen->texture(name, colourOf(name));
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
    MenuInputSource input{[this](int key) { return held.count(key) > 0; }, [](int) { return 0u; },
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

struct Rect {
    int left;
    int top;
    int right;  // exclusive, as the quad's far edge
    int bottom;

    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Item {
    Rect quad;
    const char* normal;
    const char* highlighted;
};

struct ScreenCase {
    const char* name;
    std::vector<MenuInput> path;  // from Main with item 0 highlighted
    MenuScreen screen;
    const char* background;
    const char* title;
    std::vector<Item> items;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

const Rect backgroundQuad{0, 0, 799, 599};
const Rect titleQuad{240, 352, 560, 427};

// What the screen should show at a pixel: the last of its quads that covers it.
std::string expectedAt(const ScreenCase& c, int selected, int x, int y) {
    std::string picture;
    if (backgroundQuad.contains(x, y)) {
        picture = c.background;
    }
    if (titleQuad.contains(x, y)) {
        picture = c.title;
    }
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const Item& item = c.items[i];
        if (item.quad.contains(x, y)) {
            picture = static_cast<int>(i) == selected ? item.highlighted : item.normal;
        }
    }
    return picture;
}

// Inside each edge and just beyond it, keeping off the edge pixels themselves,
// which rasterisation may give either way.
std::vector<std::pair<int, int>> probesOf(const Rect& r) {
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    return {{r.left + 1, r.top + 1},
            {r.right - 2, r.bottom - 2},
            {cx, r.top + 1},
            {cx, r.bottom - 2},
            {cx, cy},
            {r.left - 1, cy},
            {r.right + 1, cy},
            {cx, r.top - 1},
            {cx, r.bottom + 1}};
}

class MenuScreens : public MenuPixels, public testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuScreens, DrawEveryQuadWithTheSelectedItemHighlighted) {
    const ScreenCase& c = GetParam();
    Menu menu(screen->device(), input);
    for (MenuInput code : c.path) {
        menu.handleInput(code);
    }
    ASSERT_EQ(menu.screen(), c.screen);
    const int choices = std::max<int>(1, static_cast<int>(c.items.size()));
    for (int selected = 0; selected < choices; ++selected) {
        ASSERT_EQ(menu.selected(), selected);
        const pixels::Frame frame = draw(menu);
        std::vector<std::pair<int, int>> probes = probesOf(titleQuad);
        probes.insert(probes.end(), {{10, 10}, {790, 590}});
        for (const Item& item : c.items) {
            const auto more = probesOf(item.quad);
            probes.insert(probes.end(), more.begin(), more.end());
        }
        for (auto [x, y] : probes) {
            if (x >= frame.width || y >= frame.height) {
                continue;  // beyond a quad on the screen's edge
            }
            const std::string picture = expectedAt(c, selected, x, y);
            EXPECT_TRUE(pixels::near(frame.at(x, y), rgbOf(colourOf(picture))))
                << "selected " << selected << ": " << picture << " expected at " << x << ", " << y
                << ", found " << frame.at(x, y);
        }
        menu.handleInput(MenuInput::Down);
    }
    menu.release();
}

using In = MenuInput;
INSTANTIATE_TEST_SUITE_P(
    Table, MenuScreens,
    testing::Values(ScreenCase{"Main",
                               {},
                               MenuScreen::Main,
                               "menu_back.jpg",
                               "main_menu_tit.dds",
                               {{{322, 447, 482, 485}, "start_game.dds", "start_gameb.dds"},
                                {{322, 476, 482, 514}, "options.dds", "optionsb.dds"},
                                {{322, 506, 482, 544}, "credits.dds", "creditsb.dds"},
                                {{361, 534, 441, 571}, "quit.dds", "quitb.dds"}}},
                    ScreenCase{"Options",
                               {In::Down, In::Select},
                               MenuScreen::Options,
                               "menu_back.jpg",
                               "options_tit.dds",
                               {{{322, 447, 482, 485}, "view_controls.dds", "view_controlsb.dds"},
                                {{245, 476, 564, 514}, "screenres.dds", "screenresb.dds"},
                                {{322, 506, 482, 544}, "video_mode.dds", "video_modeb.dds"},
                                {{322, 536, 482, 574}, "sound.dds", "soundb.dds"},
                                {{322, 562, 482, 599}, "keys.dds", "keysb.dds"}}},
                    ScreenCase{"Credits",
                               {In::Down, In::Down, In::Select},
                               MenuScreen::Credits,
                               "credits_back.jpg",
                               "credits_tit.dds",
                               {}},
                    ScreenCase{"QuitConfirm",
                               {In::Up, In::Select},
                               MenuScreen::QuitConfirm,
                               "menu_back.jpg",
                               "quit_tit.dds",
                               {{{361, 447, 441, 485}, "no.dds", "nob.dds"},
                                {{361, 476, 441, 514}, "yes.dds", "yesb.dds"}}},
                    ScreenCase{"Controls",
                               {In::Down, In::Select, In::Select},
                               MenuScreen::Controls,
                               "control_back.jpg",
                               "controls_tit.dds",
                               {}},
                    ScreenCase{"Resolution",
                               {In::Down, In::Select, In::Down, In::Select},
                               MenuScreen::Resolution,
                               "menu_back.jpg",
                               "resolution_tit.dds",
                               {{{322, 447, 482, 485}, "800x600.dds", "800x600b.dds"},
                                {{322, 476, 482, 514}, "1024x768.dds", "1024x768b.dds"},
                                {{322, 506, 482, 544}, "1280x960.dds", "1280x960b.dds"},
                                {{322, 536, 482, 574}, "1280x1024.dds", "1280x1024b.dds"}}},
                    ScreenCase{"VideoMode",
                               {In::Down, In::Select, In::Down, In::Down, In::Select},
                               MenuScreen::VideoMode,
                               "menu_back.jpg",
                               "videomode_tit.dds",
                               {{{322, 447, 482, 485}, "fullscreen.dds", "fullscreenb.dds"},
                                {{322, 476, 482, 514}, "windowed.dds", "windowedb.dds"}}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Near-white pixels, the menu's plain writing, in a rectangle.
int writtenPixels(const pixels::Frame& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const pixels::Rgb p = frame.at(x, y);
            count += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    return count;
}

// The keys are written with the game's font, as they are bound now: the
// picture under them holds none.
TEST_F(MenuPixels, TheControlsScreenWritesTheKeysAsBound) {
    Menu menu(screen->device(), input);
    Settings settings;
    menu.useSettings(settings, {});
    for (MenuInput code : {MenuInput::Down, MenuInput::Select, MenuInput::Select}) {
        menu.handleInput(code);
    }
    ASSERT_EQ(menu.screen(), MenuScreen::Controls);
    // Player 2's thrust cell.
    const int standard = writtenPixels(draw(menu), 445, 60, 600, 86);
    EXPECT_GT(standard, 40) << "UP ARROW";
    settings.keys.setKey(2, ShipAction::Thrust, 'I');
    menu.useSettings(settings, {});
    const int rebound = writtenPixels(draw(menu), 445, 60, 600, 86);
    EXPECT_GT(rebound, 5) << "I";
    EXPECT_LT(rebound, standard / 3);
    menu.handleInput(MenuInput::Select);
    EXPECT_EQ(writtenPixels(draw(menu), 445, 60, 600, 86), 0) << "the pad's picture has no keys";
    menu.release();
}

}  // namespace
