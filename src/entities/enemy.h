#pragma once

#include <string>

#include "entities/ship.h"
#include "entities/state_machine.h"
#include "game/game_clock.h"

// A computer-steered ship: waits for a player within sight, then sails at it
// and fires its first mount when the player is nearly dead ahead.
class Enemy : public Ship {
  public:
    using Machine = StateMachine<Enemy>;
    using State = Machine::State;

    explicit Enemy(GameWorld* world);

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    void setSightRange(float r);
    float getSightRangeSq() const { return sightRangeSq; }
    void setDropType(const std::string& value) { dropType = value; }
    const std::string& getDropType() const { return dropType; }
    void setRandomDrop(bool value) { randomDrop = value; }
    bool getRandomDrop() const { return randomDrop; }
    int getTargetId() const { return targetId; }
    const char* stateName() const { return machine.currentName(); }

    // The mount it fires at its target.
    static constexpr std::size_t bowGun = 0;

  protected:
    void search(float dt);
    void attack(float dt);
    // The crate named by dropType, at the surface where the ship went down;
    // with randomDrop, only every other time on average.
    void dropCrate();
    // Chases and shoots the target; false when it was lost and search entered.
    bool chaseTarget(const State& lostState);

    static const State searchState;
    static const State attackState;

    Machine machine{*this};
    int targetId = 0;
    float sightRangeSq = 0.0f;
    std::string dropType;
    bool randomDrop = false;
};

// The boss ship: drops burning oil behind itself and launches fire ships.
class Incinerate : public Enemy {
  public:
    explicit Incinerate(GameWorld* world);
    void reset() override;

  private:
    void bossSearch(float dt);
    void bossAttack(float dt);
    void dropOil(float dt);
    void launchFireShip(float dt);

    static const State bossSearchState;
    static const State bossAttackState;
    static const State dropOilState;
    static const State launchFireShipState;

    GameTimer oilTimer;
    GameTimer fireShipTimer;
};
