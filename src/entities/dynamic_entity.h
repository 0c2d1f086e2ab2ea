#pragma once

#include "entities/static_entity.h"

// Adds motion under a speed limit and hit points.
class DynamicEntity : public StaticEntity {
  public:
    explicit DynamicEntity(GameWorld* world) : StaticEntity(world) {}

    void reset() override;
    void update(float dt) override;

    Vector3& getVelocity() { return velocity; }
    void setVelocity(const Vector3& value) { velocity = value; }
    float getMaxSpeed() const { return maxSpeed; }
    void setMaxSpeed(float value) { maxSpeed = value; }
    float getHealth() const { return health; }
    // Clamped to [0, maxHealth]; not-a-number gives 0.
    void setHealth(float h);
    float getMaxHealth() const { return maxHealth; }
    void setMaxHealth(float value) { maxHealth = value; }

  protected:
    Vector3 velocity;
    float maxSpeed = 10.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
};
