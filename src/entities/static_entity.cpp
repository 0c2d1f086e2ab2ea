#include "entities/static_entity.h"

#include "game/game_world.h"
#include "game/world_graphics.h"

StaticEntity::StaticEntity(GameWorld* world) : world(world) {}

void StaticEntity::reset() {
    inactive = true;
    persistent = false;
    id = 0;
    linkedId = 0;
    position = Vector3::ZERO;
    orientation = Quaternion::IDENTITY;
    boxMin = boxMax = Vector3::ZERO;
    radius = 0.0f;
    modelName.clear();
}

void StaticEntity::deactivate() {
    inactive = true;
    world->unregisterEntity(id);
}

void StaticEntity::draw(Device*) {
    drawModel(modelName, position, orientation);
}
