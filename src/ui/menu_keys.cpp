// The Keys screen: each player's keys, chosen by pressing them.
#include <string>

#include "formats/input_codes.h"
#include "ui/key_labels.h"
#include "ui/key_table.h"
#include "ui/menu.h"

namespace {

// Either shift, control or alt also holds the generic key; the side is
// what a player pressed.
bool isGenericModifier(int virtualKey) {
    return virtualKey >= 0x10 && virtualKey <= 0x12;
}

std::string playerName(int player) {
    return "PLAYER " + std::to_string(player);
}

}  // namespace

void Menu::keysInput(MenuInput code) {
    const int row = keyCell::rowOf(selected_);
    switch (code) {
        case MenuInput::Up:
        case MenuInput::Down: {
            const int step = code == MenuInput::Up ? keyCell::rows - 1 : 1;
            selected_ =
                static_cast<std::int8_t>(keyCell::of((row + step) % keyCell::rows, keysColumn_));
            hint_.clear();
            break;
        }
        case MenuInput::Left:
        case MenuInput::Right:
            if (row < shipActionCount) {
                keysColumn_ = 1 - keysColumn_;
                selected_ = static_cast<std::int8_t>(keyCell::of(row, keysColumn_));
                hint_.clear();
            }
            break;
        case MenuInput::Select:
            chooseKeyCell();
            break;
        case MenuInput::Back:
            hint_.clear();
            enter(MenuScreen::Options, optionsKeysItem);
            break;
        case MenuInput::None:
            break;
    }
}

void Menu::chooseKeyCell() {
    if (selected_ == keyCell::laptop || selected_ == keyCell::standard) {
        const bool laptop = selected_ == keyCell::laptop;
        settings_.keys = laptop ? KeyBindings::laptop() : KeyBindings::standard();
        hint_ = laptop ? "PLAYER 2 NOW SAILS WITHOUT THE KEYPAD" : "THE STANDARD KEYS ARE BACK";
        noteSettings();
        return;
    }
    waitingForKey_ = true;
    // Only a key that goes down from now on is taken.
    for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
        presses_.take(virtualKey);
    }
    const std::string what =
        selected_ == keyCell::pause
            ? std::string("PAUSE")
            : playerName(selected_ % 2 + 1) + "'S " +
                  shipActionLabel(shipActions[static_cast<std::size_t>(selected_ / 2)]);
    hint_ = "PRESS THE KEY FOR " + what + ", OR ESCAPE";
}

// A pad's B or Escape leaves the key as it was.
void Menu::takeChosenKey() {
    ControllerState pad;
    if (input_.controller(0, &pad) == ControllerOk && (pad.gamepad.buttons & gamepad::B) != 0) {
        waitingForKey_ = false;
        hint_.clear();
        held_ = {MenuInput::Back, true, 0};
        return;
    }
    int pressed = 0;
    for (int virtualKey = 1; virtualKey < 256 && pressed == 0; ++virtualKey) {
        if (presses_.take(virtualKey) && !isGenericModifier(virtualKey)) {
            pressed = virtualKey;
        }
    }
    if (pressed == 0) {
        return;
    }
    waitingForKey_ = false;
    held_ = {MenuInput::Select, false, pressed};
    if (pressed == key::Escape) {
        hint_.clear();
        return;
    }
    bindChosenKey(pressed);
}

void Menu::bindChosenKey(int virtualKey) {
    const bool pause = selected_ == keyCell::pause;
    const int player = selected_ % 2 + 1;
    const ShipAction action = shipActions[static_cast<std::size_t>(selected_ / 2)];
    const Rebinding result = pause ? settings_.keys.rebindPause(virtualKey)
                                   : settings_.keys.rebind(player, action, virtualKey);
    const std::string key = keyLabel(virtualKey);
    switch (result.outcome) {
        case Rebinding::Bound:
            hint_.clear();
            noteSettings();
            break;
        case Rebinding::Swapped:
            hint_ = shipActionLabel(result.action) + std::string(" TAKES ") + playerName(player) +
                    "'S OLD KEY";
            noteSettings();
            break;
        case Rebinding::Taken:
            hint_ = result.player == 0
                        ? key + " PAUSES THE GAME: CHOOSE ANOTHER KEY"
                        : key + " IS " + playerName(result.player) + "'S " +
                              shipActionLabel(result.action) + ": CHOOSE ANOTHER KEY";
            break;
        case Rebinding::Reserved:
            hint_ = key + " KEEPS ITS OWN USE: CHOOSE ANOTHER KEY";
            break;
    }
}

void Menu::writeKeysScreen(ScreenText& text) {
    writeKeyTable(text, settings_.keys, {true, selected_, waitingForKey_});
    text.writeCentred(400, 436, hint_, ScreenText::chosen);
}

void Menu::writeControlsScreen(ScreenText& text) {
    if (selected_ == 0) {
        writeKeyTable(text, settings_.keys, {});
    }
}
