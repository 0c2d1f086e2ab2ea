#pragma once

#include <cstddef>

#include "entities/ship.h"

enum ControlAction : int { ThrustAction = 0, RudderAction = 1, BoostAction = 2 };
enum FireGroup : int { StarboardGroup = 0, PortGroup = 1, SpecialGroup = 2 };

// A player's mounts in the order its template adds them: the starboard
// broadside's cannons, the port broadside's, then the special weapon's mount.
enum PlayerMount : std::size_t {
    FirstStarboardMount = 0,
    FirstPortMount = 3,
    SpecialMount = 6,
    PlayerMountCount = 7,
};
inline constexpr std::size_t broadsideMounts = FirstPortMount - FirstStarboardMount;

// A ship steered by a person: stamina for boosting and ramming, a key, the
// ram, a kill count, and a return ten seconds after sinking.
class Player : public Ship {
  public:
    explicit Player(GameWorld* world);

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    void control(int action, float amount);
    void fire(int group);

    float getStamina() const { return stamina; }
    void setStamina(float value);
    int getKills() const { return kills; }
    void setKills(int value) { kills = value; }
    bool getHasKey() const { return hasKey; }
    void setHasKey(bool value) { hasKey = value; }
    bool getHasRam() const { return hasRam; }
    void setHasRam(bool value) { hasRam = value; }
    bool isRamming() const { return ramming; }
    float getRespawnTimer() const { return respawnTimer; }
    void clearRespawn(bool clear);
    WeaponMount* specialMount() const { return mount(SpecialMount); }

  private:
    bool ramming = false;
    bool hasKey = false;
    bool hasRam = false;
    float stamina = 0.0f;
    int kills = 0;
    float respawnTimer = 0.0f;
};
