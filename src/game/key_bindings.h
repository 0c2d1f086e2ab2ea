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

// Which key does what for each of the two players, as virtual-key codes
// (formats/input_codes.h).
class KeyBindings {
  public:
    // The keys the game was made with: player 1 on W A D and T Y U G,
    // player 2 on the arrows and the numeric keypad.
    static KeyBindings standard();

    // player is 1 or 2.
    int key(int player, ShipAction action) const;
    void setKey(int player, ShipAction action, int virtualKey);
    // A key that two actions share, if any.
    std::optional<int> firstClash() const;

    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<std::array<int, shipActionCount>, 2> keys_{};
};
