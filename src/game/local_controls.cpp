#include "game/local_controls.h"

#include "app/key_input.h"
#include "formats/input_codes.h"
#include "platform/xinput/controller.h"

namespace {

constexpr KeyBinding keyBindings[] = {
    {'W', key::Up, ThrustKey},       {'A', key::Left, TurnLeftKey},
    {'D', key::Right, TurnRightKey}, {'T', key::Numpad1, StarboardKey},
    {'Y', key::Numpad2, PortKey},    {'U', key::Numpad3, SpecialKey},
    {'G', key::Numpad0, BoostKey},
};

void readPad(std::uint32_t index, PlayerCommand& command) {
    ControllerState state;
    command.padConnected = controllerState(index, &state) == ControllerOk;
    if (command.padConnected) {
        command.padButtons = state.gamepad.buttons & commandPadButtons;
        command.padLeftTrigger = state.gamepad.leftTrigger;
        command.padStickX = state.gamepad.thumbLX;
    }
}

}  // namespace

PassCommand readLocalCommand(KeyPresses& presses) {
    PassCommand command;
    readPad(0, command.players[0]);
    readPad(1, command.players[1]);
    for (const KeyBinding& binding : keyBindings) {
        if (isKeyDown(binding.player1Key)) {
            command.players[0].keys |= binding.control;
        }
        if (isKeyDown(binding.player2Key)) {
            command.players[1].keys |= binding.control;
        }
    }
    if (isKeyDown(key::Escape)) {
        command.players[0].keys |= QuitKey;
    }
    const bool consoleKeyPressed = presses.take(key::Oem3);
    if (isKeyDown(key::Oem3) || consoleKeyPressed) {
        command.players[0].keys |= ConsoleKey;
    }
    return command;
}

std::span<const KeyBinding> defaultKeyBindings() {
    return keyBindings;
}
