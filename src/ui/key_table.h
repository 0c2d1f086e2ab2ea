#pragma once

#include "game/key_bindings.h"
#include "ui/screen_text.h"

// The Keys screen's cells, in the order Up and Down visit them: each action
// for player 1 and 2, the pause key, then the two sets of keys to choose.
namespace keyCell {
inline constexpr int pause = 2 * shipActionCount;
inline constexpr int laptop = pause + 1;
inline constexpr int standard = pause + 2;
inline constexpr int rows = shipActionCount + 3;
inline int of(int row, int column) {
    return row < shipActionCount ? 2 * row + column : pause + (row - shipActionCount);
}
inline int rowOf(int cell) {
    return cell < pause ? cell / 2 : shipActionCount + (cell - pause);
}
}  // namespace keyCell

// What the table of keys shows: on the Controls screen the keyboard's keys
// and the end of the game; on the Keys screen the pads' buttons too, the
// sets of keys, and the chosen cell (a '?' while it waits for its key).
struct KeyTableLook {
    bool keysScreen = false;
    int chosen = -1;
    bool waitingForKey = false;
};

const char* shipActionLabel(ShipAction action);
void writeKeyTable(ScreenText& text, const KeyBindings& keys, const KeyTableLook& look);
