#include "entities/player.h"

#include <algorithm>
#include <cmath>

#include "entities/building.h"
#include "entities/entity_type.h"

Player::Player(GameWorld* world) : Ship(world) {
    type = PlayerType;
    Ship::reset();
}

void Player::reset() {
    stamina = 0.0f;
    ramming = hasKey = hasRam = false;
    kills = 0;
    Ship::reset();
}

void Player::setStamina(float value) {
    stamina = std::clamp(value, 0.0f, 100.0f);
}

void Player::clearRespawn(bool clear) {
    if (clear) {
        ramming = false;
        respawnTimer = 0.0f;
    }
}

void Player::update(float dt) {
    if (inactive) {
        respawnTimer += dt;
        if (respawnTimer > 10.0f) {
            health = maxHealth;
            stamina = 100.0f;
            respawnTimer = 0.0f;
            position = {position.x, 0.0f, position.z};
            activate();
        }
    }
    Ship::update(dt);
    maxSpeed = 75.0f;
    setStamina(stamina + 0.03f);
}

void Player::control(int action, float amount) {
    ramming = false;
    Vector3 thrust = Vector3::ZERO;
    switch (action) {
        case ThrustAction:
            thrust = bankedOrientation().forward() * amount;
            break;
        case RudderAction:
            if (std::fabs(rudder) < 0.5f) {
                rudder += amount * 0.001f;
            }
            break;
        case BoostAction:
            if (stamina >= 1.0f && dot(velocity, velocity) > 0.25f) {
                ramming = true;
                maxSpeed = 170.0f;
                setStamina(stamina - 0.25f);
            }
            break;
        default:
            break;
    }
    velocity = velocity + thrust * amount;
}

void Player::fire(int group) {
    std::size_t first = 0;
    std::size_t count = 0;
    switch (group) {
        case StarboardGroup:
            first = 0;
            count = 3;
            break;
        case PortGroup:
            first = 3;
            count = 3;
            break;
        case SpecialGroup:
            first = 6;
            count = 1;
            break;
        default:
            return;
    }
    for (std::size_t i = first; i < first + count; ++i) {
        if (WeaponMount* m = mount(i)) {
            m->fireFromShip(*this);
        }
    }
}

void Player::collide(StaticEntity* other) {
    const int otherType = other->getType();
    const bool ramHits = hasRam && ramming;
    if (isBuildingType(otherType)) {
        bounceAwayFrom(*other);
        if (ramHits) {
            auto* building = static_cast<Building*>(other);
            building->setHealth(building->getHealth() - 50.0f);
        }
    } else if (isShipType(otherType)) {
        bounceAwayFrom(*other);
        if (ramHits) {
            auto* ship = static_cast<Ship*>(other);
            ship->setHealth(ship->getHealth() - 30.0f);
        }
    }
}
