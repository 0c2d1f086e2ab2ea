#pragma once

#include <array>
#include <cstddef>

#include "entities/building.h"
#include "game/game_clock.h"

class Player;

// The boss timers are never started before their first test, so each reads
// as long expired and fires on the first Attack frame.

// Aims and fires its main gun; launches an enemy ship every few seconds of
// combat.
class Fortress : public Building {
  public:
    explicit Fortress(GameWorld* world);
    void reset() override;
    void update(float dt) override;

  private:
    void search(float dt);
    void attack(float dt);
    void launchShip(float dt);

    static const State searchState;
    static const State attackState;
    static const State launchShipState;

    GameTimer launchTimer;
};

// Keeps one turret on the target and fires fixed groups on three rhythms.
class Potshot : public Building {
  public:
    explicit Potshot(GameWorld* world);
    void reset() override;

    // Which of the template's mounts each rhythm fires; the barrage fires all.
    static constexpr std::size_t aimedTurret = 7;
    static constexpr std::array<std::size_t, 6> volleyGuns = {0, 1, 2, 12, 13, 14};
    static constexpr std::array<std::size_t, 2> broadsideShotguns = {6, 8};

  private:
    void search(float dt);
    void attack(float dt);

    static const State searchState;
    static const State attackState;

    GameTimer volleyTimer;
    GameTimer broadsideTimer;
    GameTimer barrageTimer;
};

// A sea fortress that pulls players in, hurts them on contact, raises
// whirlpools and leaves the treasure chest when it sinks.
class Overboard : public Building {
  public:
    explicit Overboard(GameWorld* world);
    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    // The mount it aims at its target.
    static constexpr std::size_t aimedGun = 1;

  private:
    void search(float dt);
    void attack(float dt);
    void raiseWhirlpool(float dt);
    void pull(Player* player, float strength);

    static const State searchState;
    static const State attackState;
    static const State raiseWhirlpoolState;

    GameTimer whirlpoolTimer;
    GameTimer gunTimer;
};
