#include "entities/dynamic_entity.h"

#include <cmath>

void DynamicEntity::reset() {
    velocity = Vector3::ZERO;
    maxSpeed = 10.0f;
    health = 0.0f;
    StaticEntity::reset();
}

void DynamicEntity::update(float dt) {
    const float speed = velocity.length();
    if (maxSpeed < speed) {
        velocity.normalise();
        velocity *= maxSpeed;
    }
    setPosition(position + velocity * dt);
}

void DynamicEntity::setHealth(float h) {
    if (std::isnan(h)) {
        health = 0.0f;
        return;
    }
    health = h >= 0.0f ? h : 0.0f;
    if (maxHealth < h) {
        health = maxHealth;
    }
}
