#pragma once

#include "entities/dynamic_entity.h"
#include "game/world_effects.h"

// A shot in flight; its age is kept in the inherited health field, and its
// linked id names the shooter.
class Bullet : public DynamicEntity {
  public:
    explicit Bullet(GameWorld* world);

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    float getDamage() const { return damage; }
    void setDamage(float value) { damage = value; }
    float getLifetime() const { return lifetime; }
    void setLifetime(float value) { lifetime = value; }
    // Drawing only: which particles follow it and mark its end.
    void setLook(ShotLook value) { look = value; }

  private:
    bool hurtsTarget(const StaticEntity& shooter, const StaticEntity& target) const;
    // Spent on what it struck.
    void consume();

    float damage = 0.0f;
    float lifetime = 0.0f;
    ShotLook look = ShotLook::Ball;
};
