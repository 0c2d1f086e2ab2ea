#include "game/key_bindings.h"

#include <gtest/gtest.h>

#include "formats/input_codes.h"

namespace {

TEST(KeyBindings, TheLaptopKeysLeaveTheKeypadAndClashNowhere) {
    const KeyBindings keys = KeyBindings::laptop();
    EXPECT_EQ(keys.firstClash(), std::nullopt);
    for (ShipAction action : shipActions) {
        EXPECT_EQ(keys.key(1, action), KeyBindings::standard().key(1, action));
        const int key2 = keys.key(2, action);
        EXPECT_FALSE(key2 >= key::Numpad0 && key2 <= key::Numpad0 + 9) << key2;
    }
    EXPECT_EQ(KeyBindings::standard().firstClash(), std::nullopt);
}

TEST(KeyBindings, AKeyAlreadyThePausesIsAClash) {
    KeyBindings keys = KeyBindings::standard();
    keys.setKey(2, ShipAction::Boost, keys.pauseKey());
    EXPECT_EQ(keys.firstClash(), 'P');
}

struct RebindCase {
    const char* name;
    int player;
    ShipAction action;
    int key;
    Rebinding::Outcome outcome;
    int owner;  // the player named, for Swapped and Taken
};

TEST(KeyBindings, RebindingKeepsOneKeyToOneAction) {
    const RebindCase cases[] = {
        {"free", 1, ShipAction::Port, 'K', Rebinding::Bound, 0},
        {"own key again", 1, ShipAction::Port, 'Y', Rebinding::Bound, 0},
        {"own other action", 1, ShipAction::Port, 'T', Rebinding::Swapped, 1},
        {"other player's", 2, ShipAction::Port, 'T', Rebinding::Taken, 1},
        {"the pause key", 2, ShipAction::Port, 'P', Rebinding::Taken, 0},
        {"escape", 1, ShipAction::Thrust, key::Escape, Rebinding::Reserved, 0},
        {"the console's", 2, ShipAction::Thrust, key::Oem3, Rebinding::Reserved, 0},
    };
    for (const RebindCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings keys = KeyBindings::standard();
        const Rebinding result = keys.rebind(c.player, c.action, c.key);
        EXPECT_EQ(result.outcome, c.outcome);
        const bool changed = c.outcome == Rebinding::Bound || c.outcome == Rebinding::Swapped;
        EXPECT_EQ(keys.key(c.player, c.action) == c.key, changed);
        EXPECT_EQ(keys.firstClash(), std::nullopt);
        if (c.outcome == Rebinding::Swapped || c.outcome == Rebinding::Taken) {
            EXPECT_EQ(result.player, c.owner);
        }
        if (c.outcome == Rebinding::Swapped) {
            EXPECT_EQ(keys.key(c.player, result.action),
                      KeyBindings::standard().key(c.player, c.action))
                << "the other action takes the old key";
        }
    }
}

TEST(KeyBindings, ThePauseKeyTakesOnlyAFreeKey) {
    KeyBindings keys = KeyBindings::standard();
    EXPECT_EQ(keys.rebindPause('U').outcome, Rebinding::Taken);
    EXPECT_EQ(keys.rebindPause(key::Escape).outcome, Rebinding::Reserved);
    EXPECT_EQ(keys.pauseKey(), 'P');
    EXPECT_EQ(keys.rebindPause(key::Space).outcome, Rebinding::Bound);
    EXPECT_EQ(keys.pauseKey(), key::Space);
}

}  // namespace
