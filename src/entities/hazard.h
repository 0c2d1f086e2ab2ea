#pragma once

#include <string>

#include "entities/static_entity.h"

// Something in the water that hurts and slows a player; the bosses' hazards
// expire after a lifetime.
class Hazard : public StaticEntity {
  public:
    explicit Hazard(GameWorld* world);

    void reset() override;
    void update(float dt) override;
    void collide(StaticEntity* other) override;

    void setTimed(bool value) { timed = value; }
    bool isTimed() const { return timed; }
    void setLifetime(float value) { lifetime = value; }
    float getLifetime() const { return lifetime; }

  private:
    float lifetime = 0.0f;
    bool timed = false;
    float age = 0.0f;
};

// A boss's oil patch or whirlpool of the named template at the position; it
// lasts tuning::bossHazardLifetime.
void spawnBossHazard(GameWorld& world, const std::string& typeName, const Vector3& position);
