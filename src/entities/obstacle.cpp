#include "entities/obstacle.h"

#include "entities/entity_type.h"

Obstacle::Obstacle(GameWorld* world) : StaticEntity(world) {
    type = ObstacleType;
    StaticEntity::reset();
}

Scenery::Scenery(GameWorld* world) : Obstacle(world) {
    type = SceneryType;
    StaticEntity::reset();
}
