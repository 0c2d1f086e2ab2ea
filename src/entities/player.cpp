#include "entities/player.h"

#include <algorithm>
#include <cmath>

#include "entities/building.h"
#include "entities/entity_type.h"
#include "game/tuning.h"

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
    stamina = std::clamp(value, 0.0f, tuning::fullStamina);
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
        if (respawnTimer > tuning::respawnDelay) {
            health = maxHealth;
            stamina = tuning::fullStamina;
            respawnTimer = 0.0f;
            position = {position.x, 0.0f, position.z};
            activate();
        }
    }
    Ship::update(dt);
    maxSpeed = tuning::cruiseSpeed;
    setStamina(stamina + tuning::staminaRegeneration);
}

void Player::control(int action, float amount) {
    ramming = false;
    Vector3 thrust = Vector3::ZERO;
    switch (action) {
        case ThrustAction:
            thrust = bankedOrientation().forward() * amount;
            break;
        case RudderAction:
            if (std::fabs(rudder) < tuning::rudderLimit) {
                rudder += amount * tuning::rudderPerControl;
            }
            break;
        case BoostAction:
            if (stamina >= tuning::boostMinStamina &&
                dot(velocity, velocity) > tuning::boostMinSpeedSquared) {
                ramming = true;
                maxSpeed = tuning::boostSpeed;
                setStamina(stamina - tuning::boostCost);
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
            first = FirstStarboardMount;
            count = broadsideMounts;
            break;
        case PortGroup:
            first = FirstPortMount;
            count = broadsideMounts;
            break;
        case SpecialGroup:
            first = SpecialMount;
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
            building->setHealth(building->getHealth() - tuning::ramBuildingDamage);
        }
    } else if (isShipType(otherType)) {
        bounceAwayFrom(*other);
        if (ramHits) {
            auto* ship = static_cast<Ship*>(other);
            ship->setHealth(ship->getHealth() - tuning::ramShipDamage);
        }
    }
}
