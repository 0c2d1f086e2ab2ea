#include "platform/win32/keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "formats/input_codes.h"

namespace {

void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

bool held(int code) {
    return (asyncKeyState(code) & 0x8000) != 0;
}

struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

// Every key the game, the menu and the console test.
std::vector<KeyCase> gameKeys() {
    std::vector<KeyCase> keys = {
        {SDL_SCANCODE_SPACE, key::Space},
        {SDL_SCANCODE_RETURN, key::Return},
        {SDL_SCANCODE_KP_ENTER, key::Return},
        {SDL_SCANCODE_ESCAPE, key::Escape},
        {SDL_SCANCODE_BACKSPACE, key::Back},
        {SDL_SCANCODE_GRAVE, key::Oem3},
        {SDL_SCANCODE_LEFT, key::Left},
        {SDL_SCANCODE_UP, key::Up},
        {SDL_SCANCODE_RIGHT, key::Right},
        {SDL_SCANCODE_DOWN, key::Down},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_KP_0, key::Numpad0},
    };
    for (int i = 0; i < 26; ++i) {
        keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 'A' + i});
    }
    for (int i = 0; i < 9; ++i) {
        keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), '1' + i});
        keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), key::Numpad1 + i});
    }
    for (int i = 0; i < 12; ++i) {
        keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), key::F1 + i});
    }
    return keys;
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(KeyboardTest, EachGameKeyMapsToItsCodeAndNoOther) {
    for (const KeyCase& c : gameKeys()) {
        SCOPED_TRACE("scancode " + std::to_string(c.scancode));
        EXPECT_FALSE(held(c.code));
        pushKey(c.scancode, true);
        EXPECT_TRUE(held(c.code));
        EXPECT_EQ(asyncKeyState(c.code), static_cast<std::int16_t>(0x8000));

        std::uint8_t state[256];
        ASSERT_TRUE(keyboardState(state));
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ((state[code] & 0xF0) != 0, code == c.code) << "code " << code;
        }
        pushKey(c.scancode, false);
        EXPECT_FALSE(held(c.code));
    }
}

TEST_F(KeyboardTest, OnlyTheLowEightBitsOfTheCodeCount) {
    pushKey(SDL_SCANCODE_A, true);
    EXPECT_TRUE(held(0x100 + 'A'));
    EXPECT_TRUE(held(-256 + 'A'));
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_FALSE(held(0x100 + 'A'));
}

TEST_F(KeyboardTest, AGenericModifierStaysHeldWhileEitherSideIs) {
    constexpr int shift = 0x10;
    pushKey(SDL_SCANCODE_LSHIFT, true);
    pushKey(SDL_SCANCODE_RSHIFT, true);
    pushKey(SDL_SCANCODE_LSHIFT, true);  // auto-repeat must not count twice
    pushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_TRUE(held(shift));
    EXPECT_FALSE(held(0xA0));
    EXPECT_TRUE(held(0xA1));
    pushKey(SDL_SCANCODE_RSHIFT, false);
    EXPECT_FALSE(held(shift));
}

TEST_F(KeyboardTest, APressAndReleaseBetweenTwoReadsStillCountsOnce) {
    const std::uint32_t before = keyDownCount(key::Down);
    pushKey(SDL_SCANCODE_DOWN, true);
    pushKey(SDL_SCANCODE_DOWN, true);  // auto-repeat is no new press
    pushKey(SDL_SCANCODE_DOWN, false);
    EXPECT_FALSE(held(key::Down));
    EXPECT_EQ(keyDownCount(key::Down), before + 1);

    const std::uint32_t shifts = keyDownCount(0x10);
    const std::uint32_t rightShifts = keyDownCount(0xA1);
    pushKey(SDL_SCANCODE_LSHIFT, true);
    pushKey(SDL_SCANCODE_RSHIFT, true);
    pushKey(SDL_SCANCODE_LSHIFT, false);
    pushKey(SDL_SCANCODE_RSHIFT, false);
    EXPECT_EQ(keyDownCount(0x10), shifts + 1) << "both sides down at once are one press";
    EXPECT_EQ(keyDownCount(0xA1), rightShifts + 1);
}

TEST_F(KeyboardTest, LosingFocusReleasesHeldKeys) {
    pushKey(SDL_SCANCODE_W, true);
    ASSERT_TRUE(held('W'));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_FALSE(held('W'));
    pushKey(SDL_SCANCODE_W, false);  // the late release changes nothing
    EXPECT_FALSE(held('W'));
}

TEST_F(KeyboardTest, AWaitForReleaseEndsWhenTheKeyIsReleased) {
    pushKey(SDL_SCANCODE_GRAVE, true);
    ASSERT_TRUE(held(key::Oem3));
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pushKey(SDL_SCANCODE_GRAVE, false);
    });
    // A release that never comes fails after a few seconds instead of hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long polls = 0;
    while (held(key::Oem3) && std::chrono::steady_clock::now() < giveUp) {
        ++polls;
    }
    releaser.join();
    EXPECT_GT(polls, 0);
    EXPECT_FALSE(held(key::Oem3));
}

}  // namespace
