#pragma once

#include <cstdint>

#include "entities/entity_type.h"
#include "entities/static_entity.h"

class Player;

// A crate, key, ram or chest floating in the sea; a touching player collects it.
class Pickup : public StaticEntity {
  public:
    Pickup(GameWorld* world, EntityType code) : StaticEntity(world) {
        StaticEntity::reset();
        type = code;
    }

    void update(float) override {}
    void collide(StaticEntity* other) override;

  protected:
    // Gives p the pickup's effect; most are used up first.
    virtual void giveTo(Player& p) = 0;
    // Used up, then puts the weapon make() builds on p's special-weapon mount
    // with rounds of ammunition, in place of whatever was there.
    template <class MakeWeapon>
    void giveSpecialWeapon(Player& p, std::uint16_t rounds, MakeWeapon make);
};

class KeyPickup : public Pickup {
  public:
    explicit KeyPickup(GameWorld* world) : Pickup(world, KeyPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class ShotgunPickup : public Pickup {
  public:
    explicit ShotgunPickup(GameWorld* world) : Pickup(world, ShotgunPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class FlameCannonPickup : public Pickup {
  public:
    explicit FlameCannonPickup(GameWorld* world) : Pickup(world, FlameCannonPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class FlamethrowerPickup : public Pickup {
  public:
    explicit FlamethrowerPickup(GameWorld* world) : Pickup(world, FlamethrowerPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class AmmoPickup : public Pickup {
  public:
    explicit AmmoPickup(GameWorld* world) : Pickup(world, AmmoPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class HealthPickup : public Pickup {
  public:
    explicit HealthPickup(GameWorld* world) : Pickup(world, HealthPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class StaminaPickup : public Pickup {
  public:
    explicit StaminaPickup(GameWorld* world) : Pickup(world, StaminaPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class TreasureChestPickup : public Pickup {
  public:
    explicit TreasureChestPickup(GameWorld* world) : Pickup(world, TreasureChestPickupType) {}

  protected:
    void giveTo(Player& p) override;
};

class RamPickup : public Pickup {
  public:
    explicit RamPickup(GameWorld* world) : Pickup(world, RamPickupType) {}

  protected:
    void giveTo(Player& p) override;
};
