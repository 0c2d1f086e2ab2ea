#pragma once

#include <memory>
#include <vector>

#include "entities/dynamic_entity.h"
#include "entities/weapon_mount.h"

// Every vessel: weapon mounts, rudder, the shared sailing model and sinking.
class Ship : public DynamicEntity {
  public:
    explicit Ship(GameWorld* world);

    void reset() override;
    void update(float dt) override;

    void addMount(const Vector3& offset, const Quaternion& rotation,
                  std::unique_ptr<Weapon> weapon);
    std::size_t mountCount() const { return mounts.size(); }
    WeaponMount* mount(std::size_t index) const {
        return index < mounts.size() ? mounts[index].get() : nullptr;
    }
    // The orientation rolled about its forward axis so its bank equals the rudder.
    Quaternion bankedOrientation() const;
    float getRudder() const { return rudder; }
    void setRudder(float value) { rudder = value; }
    float getTurnRate() const { return turnRate; }
    void setTurnRate(float value) { turnRate = value; }
    int getLastAttackerId() const { return lastAttackerId; }
    void setLastAttackerId(int value) { lastAttackerId = value; }

  protected:
    // A ship without hit points goes down, taking a lock off the gate it
    // guards every frame; true on the frame it is gone, once its killer has
    // been credited.
    bool founder(float dt);
    // Damping, turning with speed, banking into the turn, then the move.
    void sail(float dt);
    // A bounce straight away from other at tuning::bounceSpeed; kept as it was when
    // both stand on the same point.
    void bounceAwayFrom(const StaticEntity& other);

    std::vector<std::unique_ptr<WeaponMount>> mounts;
    float rudder = 0.0f;
    float turnRate = 0.0f;
    int lastAttackerId = 0;
};
