#include <gtest/gtest.h>

#include "ui/hud.h"
#include "ui/pixel_fixture.h"

namespace {

using pixels::Rgb;

const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};
const Rgb black{0, 0, 0};
constexpr std::uint32_t outlineBlue = 0xFF0000FF;
constexpr std::uint32_t skullWhite = 0xFFFFFFFF;
constexpr std::uint32_t keyCyan = 0xFF00FFFF;
constexpr std::uint32_t ramGrey = 0xFF808080;
constexpr std::uint32_t winMagenta = 0xFFFF00FF;
constexpr std::uint32_t shotgunColour = 0xFF102030;
constexpr std::uint32_t cannonColour = 0xFF405060;
constexpr std::uint32_t flamethrowerColour = 0xFF708090;

// The bottle quad is 256 by 256 pixels from (0, 70), so a 256-texel mask maps
// texel for pixel: the health chamber covers x 40..119, the stamina chamber
// x 140..219, both from y 130 down to 319.
bool inColumn(int x, int y, int left) {
    return x >= left && x < left + 80 && y >= 60 && y < 250;
}

class HudPixels : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen = new pixels::Screen(800, 600);
        screen->texture("bottles_hpmask.dds", 256, 256, [](int x, int y) {
            return inColumn(x, y, 40) ? 0xFFFFFFFFu : 0x00000000u;
        });
        screen->texture("bottles_spmask.dds", 256, 256, [](int x, int y) {
            return inColumn(x, y, 140) ? 0xFFFFFFFFu : 0x00000000u;
        });
        // Transparent but for a mark in its top-left corner, to show the mirror.
        screen->texture("bottles_l.dds", 256, 256,
                        [](int x, int y) { return x < 16 && y < 16 ? outlineBlue : 0x00000000u; });
        screen->texture("skull_icon.dds", skullWhite);
        screen->texture("key_icon.dds", keyCyan);
        screen->texture("ram_icon.dds", ramGrey);
        screen->texture("winscreen.dds", winMagenta);
        screen->texture("shotgun_icon.dds", shotgunColour);
        screen->texture("flaming_can_icon.dds", cannonColour);
        screen->texture("flamethrower_icon.dds", flamethrowerColour);
        hud = new Hud(800, 600, screen->device());
    }
    static void TearDownTestSuite() {
        hud->release();
        delete hud;
        delete screen;
    }
    void SetUp() override { ASSERT_NE(screen->device(), nullptr); }

    pixels::Frame draw(const HudPlayerStatus& p1, const HudPlayerStatus& p2) {
        screen->clear();
        // The game world sets these on the device; the HUD relies on them.
        screen->device()->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        screen->device()->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        hud->draw(*screen->device(), p1, p2);
        return screen->read();
    }

    static pixels::Screen* screen;
    static Hud* hud;
};
pixels::Screen* HudPixels::screen = nullptr;
Hud* HudPixels::hud = nullptr;

HudPlayerStatus withHealth(float health, float stamina = 100.0f) {
    HudPlayerStatus status;
    status.health = health;
    status.stamina = stamina;
    return status;
}

// The first row from the top in which the pixel is the colour, or -1.
int topRow(const pixels::Frame& frame, int x, const Rgb& colour) {
    for (int y = 0; y < frame.height; ++y) {
        if (pixels::near(frame.at(x, y), colour)) {
            return y;
        }
    }
    return -1;
}

struct FillCase {
    float health;
    float stamina;
    int redTop;    // -1: no red at all
    int greenTop;  // -1: no green at all
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << "health " << c.health << ", stamina " << c.stamina;
}

class HudFills : public HudPixels, public testing::WithParamInterface<FillCase> {};

TEST_P(HudFills, TopsFollowTheLevelsOnBothSides) {
    const FillCase& c = GetParam();
    const auto frame = draw(withHealth(c.health, c.stamina), withHealth(c.health, c.stamina));
    for (int x : {80, 800 - 80}) {
        EXPECT_NEAR(topRow(frame, x, red), c.redTop, c.redTop < 0 ? 0 : 1) << "x " << x;
    }
    for (int x : {180, 800 - 180}) {
        EXPECT_NEAR(topRow(frame, x, green), c.greenTop, c.greenTop < 0 ? 0 : 1) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HudFills,
                         testing::Values(FillCase{500, 100, 161, 141}, FillCase{250, 50, 236, 216},
                                         FillCase{0, 0, -1, -1},
                                         // Above full the fill rises, cut at the chamber's top.
                                         FillCase{900, 200, 130, 130}));

TEST_F(HudPixels, FillsNeverLeaveTheirChambers) {
    const auto frame = draw(withHealth(900, 200), withHealth(900, 200));
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            // The mirror of a pixel column; a pixel of slack for the mask's sampling.
            const int left = x < 400 ? x : 800 - x;
            const bool health = left >= 39 && left <= 120 && y >= 129 && y < 311;
            const bool stamina = left >= 139 && left <= 220 && y >= 129 && y < 291;
            const Rgb c = frame.at(x, y);
            if (pixels::near(c, red, 60)) {
                ASSERT_TRUE(health) << "red at " << x << ", " << y;
            }
            if (pixels::near(c, green, 60)) {
                ASSERT_TRUE(stamina) << "green at " << x << ", " << y;
            }
        }
    }
}

TEST_F(HudPixels, PlayerTwoIsTheMirrorImage) {
    HudPlayerStatus p1 = withHealth(300, 70);
    p1.hasKey = true;
    p1.hasRam = true;
    const auto frame = draw(p1, p1);
    // Pixel centres sit on whole coordinates, so x mirrors to 800 - x; texel
    // edges land on pixel centres, so either side may round an edge by a pixel.
    const auto foundNear = [&](int x, int y, const Rgb& colour) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (pixels::near(frame.at(x + dx, y + dy), colour, 24)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int y = 20; y < 340; y += 2) {
        for (int x = 1; x < 300; x += 2) {
            const bool numbers = x >= 95 && x <= 145 && y >= 30 && y <= 135;  // not mirrored
            if (numbers) {
                continue;
            }
            ASSERT_TRUE(foundNear(800 - x, y, frame.at(x, y)) &&
                        foundNear(x, y, frame.at(800 - x, y)))
                << "at " << x << ", " << y << ": " << frame.at(x, y) << " against "
                << frame.at(800 - x, y);
        }
    }
    // The outline's mark sits in the outer corner of each bottle.
    EXPECT_TRUE(pixels::near(frame.at(5, 75), pixels::rgbOf(outlineBlue)));
    EXPECT_TRUE(pixels::near(frame.at(794, 75), pixels::rgbOf(outlineBlue)));
    EXPECT_TRUE(pixels::near(frame.at(250, 75), black)) << frame.at(250, 75);
}

// Each side shows its own player: different levels and holdings on the two,
// then the other way round.
TEST_F(HudPixels, EachSideDrawsItsOwnPlayersFillsAndIcons) {
    HudPlayerStatus full = withHealth(500, 100);
    HudPlayerStatus armed = withHealth(250, 50);
    armed.weaponKind = 2;
    armed.hasKey = true;
    armed.hasRam = true;
    struct Side {
        int mirror(int x) const { return left ? x : 800 - x; }
        bool left;
    };
    for (const bool armedOnTheRight : {true, false}) {
        SCOPED_TRACE(armedOnTheRight ? "player 2 armed" : "player 1 armed");
        const auto frame = armedOnTheRight ? draw(full, armed) : draw(armed, full);
        for (const Side side : {Side{true}, Side{false}}) {
            SCOPED_TRACE(side.left ? "left side" : "right side");
            const bool isArmed = side.left != armedOnTheRight;
            EXPECT_NEAR(topRow(frame, side.mirror(80), red), isArmed ? 236 : 161, 1);
            EXPECT_NEAR(topRow(frame, side.mirror(180), green), isArmed ? 216 : 141, 1);
            EXPECT_EQ(pixels::near(frame.at(side.mirror(50), 30), pixels::rgbOf(shotgunColour)),
                      isArmed)
                << "weapon";
            EXPECT_EQ(pixels::near(frame.at(side.mirror(200), 300), pixels::rgbOf(keyCyan)),
                      isArmed)
                << "key";
            EXPECT_EQ(pixels::near(frame.at(side.mirror(60), 180), pixels::rgbOf(ramGrey)), isArmed)
                << "ram";
        }
    }
}

struct IconCase {
    const char* name;
    int weaponKind;
    bool hasKey;
    bool hasRam;
    Rgb weaponIcon;
};

void PrintTo(const IconCase& c, std::ostream* out) {
    *out << c.name;
}

class HudIcons : public HudPixels, public testing::WithParamInterface<IconCase> {};

TEST_P(HudIcons, ShowWhatThePlayerHolds) {
    const IconCase& c = GetParam();
    HudPlayerStatus p1 = withHealth(0, 0);
    p1.weaponKind = c.weaponKind;
    p1.hasKey = c.hasKey;
    p1.hasRam = c.hasRam;
    const auto frame = draw(p1, withHealth(0, 0));
    // Pixels where no other picture overlaps the icon.
    EXPECT_TRUE(pixels::near(frame.at(50, 30), c.weaponIcon)) << frame.at(50, 30);
    EXPECT_TRUE(pixels::near(frame.at(60, 100), pixels::rgbOf(skullWhite))) << "skull";
    EXPECT_TRUE(pixels::near(frame.at(739, 100), pixels::rgbOf(skullWhite))) << "skull 2";
    EXPECT_EQ(pixels::near(frame.at(200, 300), pixels::rgbOf(keyCyan)), c.hasKey) << "key";
    EXPECT_EQ(pixels::near(frame.at(60, 180), pixels::rgbOf(ramGrey)), c.hasRam) << "ram";
    EXPECT_TRUE(pixels::near(frame.at(750, 30), black)) << "player 2 has no weapon";
    EXPECT_TRUE(pixels::near(frame.at(600, 300), black)) << "player 2 has no key";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HudIcons,
    testing::Values(IconCase{"NoWeapon", 0, false, false, black},
                    IconCase{"FlamingCannon", 1, true, false, pixels::rgbOf(cannonColour)},
                    IconCase{"Shotgun", 2, false, true, pixels::rgbOf(shotgunColour)},
                    IconCase{"UnknownKind", 3, true, true, black},
                    IconCase{"Flamethrower", 4, false, false, pixels::rgbOf(flamethrowerColour)}),
    [](const testing::TestParamInfo<IconCase>& info) { return info.param.name; });

// Pixels of the HUD's text colour inside a rectangle.
int textPixels(const pixels::Frame& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb c = frame.at(x, y);
            count += (c.r > 100 && c.g > 80 && c.b < 60 && c.r > c.b + 60) ? 1 : 0;
        }
    }
    return count;
}

struct NumbersCase {
    std::uint16_t width;
    std::uint16_t height;
    int rightColumn;  // where player 2's numbers start
};

void PrintTo(const NumbersCase& c, std::ostream* out) {
    *out << c.width << " by " << c.height;
}

// Its own window per mode, made while no other suite holds one.
class HudNumbers : public testing::TestWithParam<NumbersCase> {};

TEST_P(HudNumbers, ShowKillsAlwaysAndAmmoOnlyWithAWeapon) {
    const NumbersCase& c = GetParam();
    pixels::Screen screen(c.width, c.height);
    ASSERT_NE(screen.device(), nullptr);
    Hud hud(c.width, c.height, screen.device());
    HudPlayerStatus p1 = withHealth(0, 0);
    p1.weaponKind = 2;
    p1.ammo = 17;
    HudPlayerStatus p2 = withHealth(0, 0);
    p2.ammo = 55;  // no weapon: not shown
    screen.clear();
    hud.draw(*screen.device(), p1, p2);
    const auto frame = screen.read();
    hud.release();
    const int right = c.rightColumn;
    EXPECT_GT(textPixels(frame, 100, 80, 200, 130), 20) << "player 1 kills";
    EXPECT_GT(textPixels(frame, right, 80, right + 100, 130), 20) << "player 2 kills";
    EXPECT_GT(textPixels(frame, 100, 37, 200, 75), 20) << "player 1 ammo";
    EXPECT_EQ(textPixels(frame, right, 30, c.width, 75), 0) << "player 2 ammo";
    EXPECT_EQ(textPixels(frame, 0, 0, 100, c.height), 0) << "player 1's numbers start at 100";
    EXPECT_EQ(textPixels(frame, 400, 0, right, c.height), 0)
        << "player 2's numbers start at " << right;
}

INSTANTIATE_TEST_SUITE_P(Modes, HudNumbers,
                         testing::Values(NumbersCase{800, 600, 660}, NumbersCase{1024, 768, 884}));

// In the sunk player's health bottle, x 85 to 130 and y 215 to 260 on the
// left, mirrored on the right; nothing in the other player's.
TEST_F(HudPixels, ASunkShipsCountdownShowsInItsOwnHealthBottle) {
    HudPlayerStatus sunk = withHealth(0, 40);
    sunk.respawnSeconds = 12.3f;
    const HudPlayerStatus afloat = withHealth(500, 100);
    const auto left = [](const pixels::Frame& f) { return textPixels(f, 85, 215, 130, 260); };
    const auto right = [](const pixels::Frame& f) { return textPixels(f, 670, 215, 715, 260); };
    const auto first = draw(sunk, afloat);
    EXPECT_GT(left(first), 10);
    EXPECT_EQ(right(first), 0);
    const auto second = draw(afloat, sunk);
    EXPECT_EQ(left(second), 0);
    EXPECT_GT(right(second), 10);
}

// Under each half's bottles a pennant flies inwards from the screen's edge.
TEST_F(HudPixels, EachHalfFliesItsShipsColour) {
    const auto frame = draw(withHealth(500), withHealth(500));
    for (int x : {40, 150}) {
        const Rgb left = frame.at(x, 356);
        EXPECT_GT(left.r, 150) << x << ": " << left;
        EXPECT_LT(left.b, 60) << x << ": " << left;
        const Rgb right = frame.at(800 - x, 356);
        EXPECT_GT(right.b, 150) << x << ": " << right;
        EXPECT_LT(right.r, 60) << x << ": " << right;
    }
    EXPECT_TRUE(pixels::near(frame.at(230, 356), black)) << "it ends short of the middle";
}

// Skull white at half strength is mid grey, easing there over a few frames
// and back once nothing lies under the half.
TEST_F(HudPixels, AHalfFadesToHalfStrengthWhileSomethingLiesUnderIt) {
    Hud hud(800, 600, screen->device());
    HudScene covered;
    covered.covered[0] = true;
    const auto frameAfter = [&](int frames, const HudScene& scene) {
        for (int i = 0; i < frames; ++i) {
            screen->clear();
            screen->device()->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
            screen->device()->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
            hud.draw(*screen->device(), withHealth(500), withHealth(500), scene);
        }
        return screen->read();
    };
    const auto first = frameAfter(1, covered);
    EXPECT_GT(first.at(60, 100).g, 200) << "it eases down, not at once";
    const auto faded = frameAfter(20, covered);
    EXPECT_NEAR(faded.at(60, 100).g, 128, 12) << "skull";
    EXPECT_NEAR(faded.at(80, 250).r, 128, 12) << "health";
    EXPECT_GT(faded.at(739, 100).g, 240) << "the other half at full strength";
    const auto back = frameAfter(20, HudScene{});
    EXPECT_GT(back.at(60, 100).g, 240);
    hud.release();
}

TEST_F(HudPixels, AnArrowShowsTheWayToTheExit) {
    HudScene offLeft;
    offLeft.hasExit = true;
    offLeft.exitBearing = {-1, 0};
    screen->clear();
    hud->draw(*screen->device(), withHealth(500), withHealth(500), offLeft);
    const auto left = screen->read();
    // At the left edge, below player 1's half.
    EXPECT_GT(textPixels(left, 20, 400, 90, 452), 100);
    EXPECT_EQ(textPixels(left, 200, 150, 800, 600), 0) << "nowhere else";

    HudScene inView;
    inView.hasExit = true;
    inView.exitOnScreen = true;
    inView.exit = {400, 300};
    screen->clear();
    hud->draw(*screen->device(), withHealth(500), withHealth(500), inView);
    const auto over = screen->read();
    EXPECT_GT(textPixels(over, 380, 215, 420, 272), 100) << "above the exit, pointing down";
    EXPECT_EQ(textPixels(over, 0, 380, 800, 600), 0);
}

TEST_F(HudPixels, EachGuardOfAClosedGateIsMarked) {
    HudScene guarded;
    guarded.guards[0] = {300, 480};
    guarded.guards[1] = {520, 480};
    guarded.guardCount = 2;
    const auto frame = draw(withHealth(500), withHealth(500));
    screen->clear();
    hud->draw(*screen->device(), withHealth(500), withHealth(500), guarded);
    const auto marked = screen->read();
    const auto markerRed = [](const Rgb& c) { return c.r > 180 && c.g < 100 && c.b < 80; };
    EXPECT_TRUE(markerRed(marked.at(300, 470))) << marked.at(300, 470);
    EXPECT_TRUE(markerRed(marked.at(520, 470))) << marked.at(520, 470);
    EXPECT_TRUE(pixels::near(marked.at(410, 470), black)) << "none between them";
    EXPECT_TRUE(pixels::near(frame.at(300, 470), black)) << "none without guards";
}

TEST_F(HudPixels, WinPictureCoversEverythingOnceWon) {
    HudPlayerStatus p1 = withHealth(500, 100);
    p1.weaponKind = 2;
    hud->setWon(true);
    const auto frame = draw(p1, p1);
    hud->setWon(false);
    const std::initializer_list<std::pair<int, int>> points = {{0, 0},     {120, 50},  {80, 200},
                                                               {400, 300}, {700, 100}, {798, 598}};
    for (auto [x, y] : points) {
        EXPECT_TRUE(pixels::near(frame.at(x, y), pixels::rgbOf(winMagenta)))
            << x << ", " << y << ": " << frame.at(x, y);
    }
    EXPECT_EQ(textPixels(frame, 100, 37, 200, 130), 0) << "the numbers are under the picture";
}

TEST_F(HudPixels, ReleasedHudDrawsNothing) {
    Hud released(800, 600, screen->device());
    released.release();
    released.release();
    screen->clear();
    released.draw(*screen->device(), withHealth(500), withHealth(500));
    const auto frame = screen->read();
    EXPECT_TRUE(pixels::near(frame.at(60, 100), black));
    EXPECT_TRUE(pixels::near(frame.at(80, 250), black));
}

}  // namespace
