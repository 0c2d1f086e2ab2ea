#include "game/local_controls.h"

#include <array>

#include "app/key_input.h"
#include "formats/input_codes.h"
#include "platform/xinput/controller.h"

namespace {

constexpr std::array<ControlKey, shipActionCount> actionBits = {
    ThrustKey, TurnLeftKey, TurnRightKey, StarboardKey, PortKey, SpecialKey, BoostKey};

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

ControlKey controlKeyOf(ShipAction action) {
    return actionBits[static_cast<std::size_t>(action)];
}

PassCommand readLocalCommand(const KeyBindings& keys, KeyPresses& presses) {
    PassCommand command;
    readPad(0, command.players[0]);
    readPad(1, command.players[1]);
    for (int player : {1, 2}) {
        for (ShipAction action : shipActions) {
            if (isKeyDown(keys.key(player, action))) {
                command.players[static_cast<std::size_t>(player - 1)].keys |= controlKeyOf(action);
            }
        }
    }
    if (isKeyDown(key::Escape)) {
        command.players[0].keys |= QuitKey;
    }
    const bool consoleKeyPressed = presses.take(key::Oem3);
    if (isKeyDown(key::Oem3) || consoleKeyPressed) {
        command.players[0].keys |= ConsoleKey;
    }
    const bool pauseKeyPressed = presses.take(keys.pauseKey());
    if (isKeyDown(keys.pauseKey()) || pauseKeyPressed) {
        command.players[0].keys |= PauseKey;
    }
    return command;
}
