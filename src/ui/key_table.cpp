#include "ui/key_table.h"

#include <array>
#include <string>

#include "ui/key_labels.h"

namespace {

constexpr std::array<const char*, shipActionCount> actionLabels = {
    "THRUST",    "TURN LEFT",      "TURN RIGHT",   "STARBOARD GUNS",
    "PORT GUNS", "SPECIAL WEAPON", "BOOST AND RAM"};
constexpr std::array<const char*, shipActionCount> padLabels = {
    "LEFT TRIGGER", "STICK LEFT", "STICK RIGHT", "X", "B", "A", "Y"};

// Columns: the action, each player's key, the pad's button.
constexpr int actionX = 48;
constexpr int playerX[2] = {280, 445};
constexpr int padX = 610;
constexpr int headingY = 32;
constexpr int firstRowY = 60;
constexpr int rowPitch = 26;

int rowY(int row) {
    return firstRowY + row * rowPitch;
}

}  // namespace

const char* shipActionLabel(ShipAction action) {
    return actionLabels[static_cast<std::size_t>(action)];
}

void writeKeyTable(ScreenText& text, const KeyBindings& keys, const KeyTableLook& look) {
    const auto cell = [&](int x, int row, int index, const std::string& label) {
        const bool chosen = look.chosen == index;
        text.write(x, rowY(row), chosen && look.waitingForKey ? "?" : label,
                   chosen ? ScreenText::chosen : ScreenText::plain);
    };
    text.write(actionX, headingY, "ACTION", ScreenText::heading);
    text.write(playerX[0], headingY, "PLAYER 1", ScreenText::heading);
    text.write(playerX[1], headingY, "PLAYER 2", ScreenText::heading);
    if (look.keysScreen) {
        text.write(padX, headingY, "PAD", ScreenText::heading);
    }
    for (int row = 0; row < shipActionCount; ++row) {
        const ShipAction action = shipActions[static_cast<std::size_t>(row)];
        text.write(actionX, rowY(row), actionLabels[static_cast<std::size_t>(row)]);
        for (int column = 0; column < 2; ++column) {
            cell(playerX[column], row, keyCell::of(row, column),
                 keyLabel(keys.key(column + 1, action)));
        }
        if (look.keysScreen) {
            text.write(padX, rowY(row), padLabels[static_cast<std::size_t>(row)]);
        }
    }
    const int pauseRow = shipActionCount;
    text.write(actionX, rowY(pauseRow), "PAUSE");
    // One key for both players.
    for (const int x : playerX) {
        cell(x, pauseRow, keyCell::pause, keyLabel(keys.pauseKey()));
    }
    if (look.keysScreen) {
        text.write(padX, rowY(pauseRow), "BACK");
        cell(actionX, pauseRow + 1, keyCell::laptop, "LAPTOP KEYS: PLAYER 2 ON J K L M");
        cell(actionX, pauseRow + 2, keyCell::standard, "STANDARD KEYS");
    } else {
        text.write(actionX, rowY(pauseRow + 1), "END THE GAME");
        text.write(playerX[0], rowY(pauseRow + 1), "ESCAPE");
        text.write(playerX[1], rowY(pauseRow + 1), "ESCAPE");
    }
}
