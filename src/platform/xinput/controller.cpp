#include "platform/xinput/controller.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "formats/input_codes.h"
#include "platform/win32/scripted_input.h"
#include "platform/win32/sdl_session.h"
#include "platform/xinput/controller_slots.h"

namespace {

struct Slot {
    SDL_GameController* controller = nullptr;
    std::uint32_t packet = 0;
    GamepadState last;
};

std::array<Slot, 2> slots;
std::vector<SDL_GameController*> waiting;  // connected beyond the first two, oldest first
bool scanned = false;

SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

bool isOpen(SDL_JoystickID id) {
    const bool inSlot = std::any_of(slots.begin(), slots.end(), [&](const Slot& slot) {
        return slot.controller != nullptr && instanceOf(slot.controller) == id;
    });
    return inSlot || std::any_of(waiting.begin(), waiting.end(),
                                 [&](SDL_GameController* c) { return instanceOf(c) == id; });
}

void assign(Slot& slot, SDL_GameController* controller) {
    slot.controller = controller;
    slot.last = GamepadState{};
}

// SDL's device-added events for pads present at start may come late or not at
// all before the first read, so the first read looks for itself.
bool ensureScanned() {
    if (!ensureSdlControllers()) {
        return false;
    }
    if (!scanned) {
        scanned = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            controllerAdded(i);
        }
    }
    return true;
}

// SDL reports up as negative; the game wants up positive. Full up (-32768)
// has no positive twin in 16 bits, so it becomes 32767.
std::int16_t upPositive(Sint16 value) {
    return static_cast<std::int16_t>(std::min(32767, -static_cast<int>(value)));
}

std::uint8_t triggerByte(Sint16 value) {
    return static_cast<std::uint8_t>(std::max(0, value >> 7));
}

struct ButtonBit {
    SDL_GameControllerButton button;
    std::uint16_t bit;
};

constexpr ButtonBit buttonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, gamepad::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, gamepad::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, gamepad::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, gamepad::DpadRight},
    {SDL_CONTROLLER_BUTTON_START, gamepad::Start},
    {SDL_CONTROLLER_BUTTON_BACK, gamepad::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, gamepad::LeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, gamepad::RightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, gamepad::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, gamepad::RightShoulder},
    {SDL_CONTROLLER_BUTTON_A, gamepad::A},
    {SDL_CONTROLLER_BUTTON_B, gamepad::B},
    {SDL_CONTROLLER_BUTTON_X, gamepad::X},
    {SDL_CONTROLLER_BUTTON_Y, gamepad::Y},
};

GamepadState readGamepad(SDL_GameController* controller) {
    GamepadState pad;
    for (const ButtonBit& entry : buttonBits) {
        if (SDL_GameControllerGetButton(controller, entry.button) != 0) {
            pad.buttons |= entry.bit;
        }
    }
    const auto axis = [&](SDL_GameControllerAxis a) {
        return SDL_GameControllerGetAxis(controller, a);
    };
    pad.leftTrigger = triggerByte(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.rightTrigger = triggerByte(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.thumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    pad.thumbLY = upPositive(axis(SDL_CONTROLLER_AXIS_LEFTY));
    pad.thumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    pad.thumbRY = upPositive(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    return pad;
}

bool samePad(const GamepadState& a, const GamepadState& b) {
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger &&
           a.rightTrigger == b.rightTrigger && a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY &&
           a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

}  // namespace

void controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex) ||
        isOpen(SDL_JoystickGetDeviceInstanceID(deviceIndex))) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    for (Slot& slot : slots) {
        if (slot.controller == nullptr) {
            assign(slot, controller);
            return;
        }
    }
    waiting.push_back(controller);
}

void controllerRemoved(int instanceId) {
    for (Slot& slot : slots) {
        if (slot.controller != nullptr && instanceOf(slot.controller) == instanceId) {
            SDL_GameControllerClose(slot.controller);
            slot.controller = nullptr;
            if (!waiting.empty()) {
                assign(slot, waiting.front());
                waiting.erase(waiting.begin());
            }
            return;
        }
    }
    const auto found = std::find_if(waiting.begin(), waiting.end(), [&](SDL_GameController* c) {
        return instanceOf(c) == instanceId;
    });
    if (found != waiting.end()) {
        SDL_GameControllerClose(*found);
        waiting.erase(found);
    }
}

std::uint32_t controllerState(std::uint32_t index, ControllerState* state) {
    notePoll();
    if (scriptedModeActive()) {
        pumpPlatformEvents();
        return scriptedControllerState(index, state);
    }
    if (!ensureScanned()) {
        return ControllerNotConnected;
    }
    pumpPlatformEvents();
    if (index >= slots.size() || state == nullptr) {
        return ControllerNotConnected;
    }
    Slot& slot = slots[index];
    if (slot.controller == nullptr || !SDL_GameControllerGetAttached(slot.controller)) {
        return ControllerNotConnected;
    }
    const GamepadState pad = readGamepad(slot.controller);
    if (!samePad(pad, slot.last)) {
        ++slot.packet;
        slot.last = pad;
    }
    state->packetNumber = slot.packet;
    state->gamepad = pad;
    return ControllerOk;
}
