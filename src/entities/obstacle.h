#pragma once

#include "entities/static_entity.h"

// Solid land: the collision pass keeps ships out of its box.
class Obstacle : public StaticEntity {
  public:
    explicit Obstacle(GameWorld* world);

    void update(float) override {}
    void collide(StaticEntity*) override {}
};

// A model at an island's position with no shape and no behaviour.
class Scenery : public Obstacle {
  public:
    explicit Scenery(GameWorld* world);
};
