#include "platform/xinput/controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/input_codes.h"

namespace {

// A pad made with SDL's virtual joystick support, laid out as a game controller
// so that SDL's own mapping applies to it.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        instance_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }

    void press(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void move(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
                SDL_JoystickDetachVirtual(i);
            }
        }
    }

  private:
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

ControllerState read(std::uint32_t index, std::uint32_t expected = ControllerOk) {
    ControllerState state;
    EXPECT_EQ(controllerState(index, &state), expected) << "controller " << index;
    return state;
}

TEST(Controller, ButtonsTriggerAndLeftStickArriveInTheGameLayout) {
    VirtualPad pad;
    EXPECT_EQ(read(0).gamepad.buttons, 0);
    EXPECT_EQ(read(0).gamepad.leftTrigger, 0);  // a trigger at rest reads 0, not half way

    const struct {
        SDL_GameControllerButton button;
        std::uint16_t bit;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, gamepad::A},
        {SDL_CONTROLLER_BUTTON_B, gamepad::B},
        {SDL_CONTROLLER_BUTTON_X, gamepad::X},
        {SDL_CONTROLLER_BUTTON_Y, gamepad::Y},
        {SDL_CONTROLLER_BUTTON_START, gamepad::Start},
        {SDL_CONTROLLER_BUTTON_BACK, gamepad::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, gamepad::DpadUp},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, gamepad::LeftShoulder},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE("button " + std::to_string(b.button));
        pad.press(b.button, true);
        EXPECT_EQ(read(0).gamepad.buttons, b.bit);
        pad.press(b.button, false);
        EXPECT_EQ(read(0).gamepad.buttons, 0);
    }

    const struct {
        Sint16 trigger;
        std::uint8_t expected;
    } triggers[] = {{32767, 255}, {0, 127}, {-32768, 0}};
    for (const auto& t : triggers) {
        pad.move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, t.trigger);
        EXPECT_NEAR(read(0).gamepad.leftTrigger, t.expected, 1) << t.trigger;
    }

    // SDL has up negative; the game has up positive, and full up must not wrap.
    const struct {
        Sint16 x, y;
        std::int16_t lx, ly;
    } sticks[] = {
        {-32768, -32768, -32768, 32767},
        {32767, 32767, 32767, -32767},
        {0, 0, 0, 0},
        {-6522, 6522, -6522, -6522},
    };
    for (const auto& s : sticks) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        pad.move(SDL_CONTROLLER_AXIS_LEFTX, s.x);
        pad.move(SDL_CONTROLLER_AXIS_LEFTY, s.y);
        const GamepadState state = read(0).gamepad;
        EXPECT_EQ(state.thumbLX, s.lx);
        EXPECT_EQ(state.thumbLY, s.ly);
    }
}

TEST(Controller, ADisconnectedPadFailsItsReadAndLeavesTheStateAlone) {
    read(1, ControllerNotConnected);
    read(2, ControllerNotConnected);
    {
        VirtualPad pad;
        read(0);
    }
    ControllerState state;
    state.packetNumber = 99;
    state.gamepad.buttons = 0x1234;
    EXPECT_EQ(controllerState(0, &state), ControllerNotConnected);
    EXPECT_EQ(state.packetNumber, 99u);
    EXPECT_EQ(state.gamepad.buttons, 0x1234);
}

TEST(Controller, TheFirstTwoConnectedAreZeroAndOneAndASlotIsRefilledOnUnplug) {
    VirtualPad first, second, third;
    first.press(SDL_CONTROLLER_BUTTON_A, true);
    second.press(SDL_CONTROLLER_BUTTON_B, true);
    third.press(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(read(0).gamepad.buttons, gamepad::A);
    EXPECT_EQ(read(1).gamepad.buttons, gamepad::B);

    first.unplug();
    EXPECT_EQ(read(0).gamepad.buttons, gamepad::X);  // the waiting pad takes the free slot
    EXPECT_EQ(read(1).gamepad.buttons, gamepad::B);  // and player 2 keeps theirs

    third.unplug();
    read(0, ControllerNotConnected);
    EXPECT_EQ(read(1).gamepad.buttons, gamepad::B);
}

TEST(Controller, ThePacketNumberChangesOnlyWithTheState) {
    VirtualPad pad;
    const std::uint32_t before = read(0).packetNumber;
    EXPECT_EQ(read(0).packetNumber, before);
    pad.press(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_NE(read(0).packetNumber, before);
}

}  // namespace
