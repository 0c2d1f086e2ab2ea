#pragma once

#include <array>
#include <optional>
#include <string_view>

// What a player's keys do to the ship, in the order the game tests them.
enum class ShipAction { Thrust, TurnLeft, TurnRight, Starboard, Port, Special, Boost };
inline constexpr int shipActionCount = 7;
inline constexpr std::array<ShipAction, shipActionCount> shipActions = {
    ShipAction::Thrust, ShipAction::TurnLeft, ShipAction::TurnRight, ShipAction::Starboard,
    ShipAction::Port,   ShipAction::Special,  ShipAction::Boost};

// "thrust", "turn_left", ...: how the settings file names the actions.
std::string_view shipActionName(ShipAction action);
std::optional<ShipAction> shipActionNamed(std::string_view name);

// What became of asking for a key on an action.
struct Rebinding {
    enum Outcome {
        Bound,
        // The player's own other action had the key and takes the old one.
        Swapped,
        // The other player's action, or the pause key, has it: nothing changed.
        Taken,
        // Escape and the backquote keep their meaning: nothing changed.
        Reserved,
    };
    Outcome outcome = Bound;
    // Who has the key, for Swapped and Taken; player 0 is the pause key.
    int player = 0;
    ShipAction action = ShipAction::Thrust;
};

// Which key does what for each of the two players, and the key both pause
// the game with, as virtual-key codes (formats/input_codes.h).
class KeyBindings {
  public:
    // The keys the game was made with: player 1 on W A D and T Y U G,
    // player 2 on the arrows and the numeric keypad; P pauses.
    static KeyBindings standard();
    // For a keyboard without a numeric keypad: player 2's guns and boost on
    // J K L and M, beside the arrows.
    static KeyBindings laptop();

    // player is 1 or 2.
    int key(int player, ShipAction action) const;
    void setKey(int player, ShipAction action, int virtualKey);
    int pauseKey() const { return pause_; }
    void setPauseKey(int virtualKey) { pause_ = virtualKey; }
    // A key that two actions (the pause included) share, if any.
    std::optional<int> firstClash() const;

    // A player's choice of key, with the game's rules: one key, one action.
    Rebinding rebind(int player, ShipAction action, int virtualKey);
    Rebinding rebindPause(int virtualKey);
    static bool isReserved(int virtualKey);

    bool operator==(const KeyBindings&) const = default;

  private:
    // The player and action that have the key, player 0 for none.
    std::pair<int, ShipAction> owner(int virtualKey) const;

    std::array<std::array<int, shipActionCount>, 2> keys_{};
    int pause_ = 0;
};
