#pragma once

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
};

#define KEELAR_PICKUP(ClassName, Code)                                \
    class ClassName : public Pickup {                                 \
      public:                                                         \
        explicit ClassName(GameWorld* world) : Pickup(world, Code) {} \
                                                                      \
      protected:                                                      \
        void giveTo(Player& p) override;                              \
    };

KEELAR_PICKUP(KeyPickup, KeyPickupType)
KEELAR_PICKUP(ShotgunPickup, ShotgunPickupType)
KEELAR_PICKUP(FlameCannonPickup, FlameCannonPickupType)
KEELAR_PICKUP(FlamethrowerPickup, FlamethrowerPickupType)
KEELAR_PICKUP(AmmoPickup, AmmoPickupType)
KEELAR_PICKUP(HealthPickup, HealthPickupType)
KEELAR_PICKUP(StaminaPickup, StaminaPickupType)
KEELAR_PICKUP(TreasureChestPickup, TreasureChestPickupType)
KEELAR_PICKUP(RamPickup, RamPickupType)

#undef KEELAR_PICKUP
